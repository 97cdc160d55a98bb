#include "platform/posix/user32/load_string.h"

#include "platform/posix/base/last_error.h"

namespace plat::posix {

// String tables are not read yet: every string is missing.
int LoadStringA(HINSTANCE, UINT, LPSTR buffer, int size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  SetError(ERROR_CALL_NOT_IMPLEMENTED);
  return 0;
}

}  // namespace plat::posix
