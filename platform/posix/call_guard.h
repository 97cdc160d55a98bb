// The posix backend's calls never throw, as Win32 calls never do: Guarded runs one emulated call
// and turns an exception inside it (an allocation that failed, mostly) into that call's failure.
#ifndef MAKECOVER_PLATFORM_POSIX_CALL_GUARD_H_
#define MAKECOVER_PLATFORM_POSIX_CALL_GUARD_H_

#include <string_view>
#include <type_traits>

#include "platform/platform.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/gdi32/print_dc.h"

namespace plat::posix {

// A Win32 call reports a failure through its result and the last error and never throws. An
// exception inside the emulation (an allocation that failed, mostly) makes the call fail the way
// the Win32 call fails, with ERROR_NOT_ENOUGH_MEMORY; a call on a printer device context also
// fails that device context's job, since its page is no longer the page that was drawn.
// What a failed call returns, by its name, as Win32 has it: an error code for the registry's
// calls and GetSecurityInfo, E_FAIL, SP_ERROR or -1, GDI_ERROR, WAIT_FAILED or CLR_INVALID where
// those mean failure, else 0 (FALSE, no length, no handle). INVALID_HANDLE_VALUE for CreateFileA.
inline long long FailureValue(std::string_view name) {
  if (name.starts_with("Reg") || name == "GetSecurityInfo") return ERROR_NOT_ENOUGH_MEMORY;
  if (name == "SHGetFolderPathA") return E_FAIL;
  if (name == "DocumentPropertiesA" || name == "StartDocA" || name == "StartPage" ||
      name == "EndPage" || name == "EndDoc") {
    return SP_ERROR;
  }
  if (name == "SetTextAlign" || name == "WaitForSingleObject" || name == "SetTextColor") {
    return 0xFFFFFFFFu;
  }
  return 0;
}

template <class Ret>
Ret FailedResult(std::string_view name) {
  if constexpr (std::is_void_v<Ret>) {
    return;
  } else if constexpr (std::is_pointer_v<Ret>) {
    if constexpr (std::is_same_v<Ret, HANDLE>) {
      if (name == "CreateFileA") return INVALID_HANDLE_VALUE;
    }
    return nullptr;
  } else {
    return static_cast<Ret>(FailureValue(name));
  }
}

// The device context a call draws on: its first argument when that is one.
constexpr HDC DcOf() { return nullptr; }
template <class First, class... Rest>
constexpr HDC DcOf(First first, Rest...) {
  if constexpr (std::is_same_v<First, HDC>) {
    return first;
  } else {
    return nullptr;
  }
}

template <class Ret, class Call>
Ret Guarded(std::string_view name, HDC dc, Call&& call) noexcept {
  try {
    return call();
  } catch (...) {
    if (PrintDc* print_dc = PrintDcFromHandle(dc)) print_dc->FailJob();
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return FailedResult<Ret>(name);
  }
}

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_CALL_GUARD_H_
