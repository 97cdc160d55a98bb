#include "platform/posix/kernel32/date_time.h"

#include <cstring>

#include "platform/posix/base/last_error.h"

namespace plat::posix {

// The clock and the locale formats are not emulated yet.
void GetLocalTime(SYSTEMTIME* time) {
  if (time != nullptr) std::memset(time, 0, sizeof *time);
}

int GetDateFormatA(LCID, DWORD, const SYSTEMTIME*, LPCSTR, LPSTR, int) {
  SetError(ERROR_CALL_NOT_IMPLEMENTED);
  return 0;
}

int GetTimeFormatA(LCID, DWORD, const SYSTEMTIME*, LPCSTR, LPSTR, int) {
  SetError(ERROR_CALL_NOT_IMPLEMENTED);
  return 0;
}

}  // namespace plat::posix
