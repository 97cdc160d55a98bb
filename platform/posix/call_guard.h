// The posix backend's calls never throw, as Win32 calls never do: Guarded runs one emulated call
// and turns an exception inside it (an allocation that failed, mostly) into that call's failure.
#ifndef MAKECOVER_PLATFORM_POSIX_CALL_GUARD_H_
#define MAKECOVER_PLATFORM_POSIX_CALL_GUARD_H_

#include <type_traits>

#include "platform/platform.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/gdi32/print_dc.h"

namespace plat::posix {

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

// A Win32 call reports a failure through its result and the last error and never throws. An
// exception inside the emulation (an allocation that failed, mostly) makes the call fail the way
// the Win32 call fails: with its failure value from the seam's list (`failed()`) and
// ERROR_NOT_ENOUGH_MEMORY; a call on a printer device context also fails that device context's
// job, since its page is no longer the page that was drawn.
template <class Ret, class Call, class Failed>
Ret Guarded(HDC dc, Call&& call, Failed&& failed) noexcept {
  try {
    return call();
  } catch (...) {
    if (PrintDc* print_dc = PrintDcFromHandle(dc)) print_dc->FailJob();
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return failed();
  }
}

// The seam's list answered by `Calls::Name` for every entry, each call guarded as above: the
// posix backend with its emulation as `Calls`, a test with calls that throw.
template <class Calls>
class GuardedPlatform final : public Platform {
 public:
#define MC_GUARDED_CALL(ret, name, params, args, failure)                               \
  ret name params override {                                                            \
    return Guarded<ret>(                                                                \
        DcOf args, [&] { return Calls::name args; }, [&]() -> ret { return failure; }); \
  }
  MC_PLATFORM_CALLS(MC_GUARDED_CALL)
#undef MC_GUARDED_CALL
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_CALL_GUARD_H_
