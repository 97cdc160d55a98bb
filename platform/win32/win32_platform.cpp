// The Windows backend: every Platform member is the real Win32 call of the same name. Our
// handle and struct types are converted to the real ones at this one place.
//
// platform.h comes before <windows.h>: windows.h defines macros (TRUE, HKEY_CURRENT_USER,
// GENERIC_READ, ...) that would otherwise rewrite our namespace constants. Below the include,
// this file uses none of those names from plat::.
#include "platform/platform.h"

#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "platform/win32/windows_headers.h"

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>
#include <winspool.h>

// The registry's own case folding of key names, exported by ntdll (no SDK header declares it
// for user mode).
extern "C" __declspec(dllimport) WCHAR NTAPI RtlUpcaseUnicodeChar(WCHAR c);

namespace {

// The driver's DEVMODEA buffer is handed through unchanged, so our struct must be the real one
// byte for byte.
static_assert(sizeof(plat::DEVMODEA) == sizeof(::DEVMODEA));
#define MC_SAME_OFFSET(field) \
  static_assert(offsetof(plat::DEVMODEA, field) == offsetof(::DEVMODEA, field), #field)
MC_SAME_OFFSET(dmDeviceName);
MC_SAME_OFFSET(dmSpecVersion);
MC_SAME_OFFSET(dmDriverVersion);
MC_SAME_OFFSET(dmSize);
MC_SAME_OFFSET(dmDriverExtra);
MC_SAME_OFFSET(dmFields);
MC_SAME_OFFSET(dmOrientation);
MC_SAME_OFFSET(dmPaperSize);
MC_SAME_OFFSET(dmPaperLength);
MC_SAME_OFFSET(dmPaperWidth);
MC_SAME_OFFSET(dmScale);
MC_SAME_OFFSET(dmCopies);
MC_SAME_OFFSET(dmDefaultSource);
MC_SAME_OFFSET(dmPrintQuality);
MC_SAME_OFFSET(dmColor);
MC_SAME_OFFSET(dmDuplex);
MC_SAME_OFFSET(dmYResolution);
MC_SAME_OFFSET(dmTTOption);
MC_SAME_OFFSET(dmCollate);
MC_SAME_OFFSET(dmFormName);
MC_SAME_OFFSET(dmLogPixels);
MC_SAME_OFFSET(dmBitsPerPel);
MC_SAME_OFFSET(dmPelsWidth);
MC_SAME_OFFSET(dmPelsHeight);
MC_SAME_OFFSET(dmNup);
MC_SAME_OFFSET(dmICMMethod);
MC_SAME_OFFSET(dmMediaType);
MC_SAME_OFFSET(dmPanningHeight);
#undef MC_SAME_OFFSET

// DOCINFOA is handed through as well.
static_assert(sizeof(plat::DOCINFOA) == sizeof(::DOCINFOA));
static_assert(offsetof(plat::DOCINFOA, cbSize) == offsetof(::DOCINFOA, cbSize));
static_assert(offsetof(plat::DOCINFOA, lpszDocName) == offsetof(::DOCINFOA, lpszDocName));
static_assert(offsetof(plat::DOCINFOA, lpszOutput) == offsetof(::DOCINFOA, lpszOutput));
static_assert(offsetof(plat::DOCINFOA, lpszDatatype) == offsetof(::DOCINFOA, lpszDatatype));
static_assert(offsetof(plat::DOCINFOA, fwType) == offsetof(::DOCINFOA, fwType));

// The GDI records are handed through as well.
static_assert(sizeof(plat::LOGFONTA) == sizeof(::LOGFONTA));
static_assert(offsetof(plat::LOGFONTA, lfWeight) == offsetof(::LOGFONTA, lfWeight));
static_assert(offsetof(plat::LOGFONTA, lfCharSet) == offsetof(::LOGFONTA, lfCharSet));
static_assert(offsetof(plat::LOGFONTA, lfFaceName) == offsetof(::LOGFONTA, lfFaceName));
static_assert(sizeof(plat::SIZE) == sizeof(::SIZE) && sizeof(plat::POINT) == sizeof(::POINT));
static_assert(offsetof(plat::SIZE, cy) == offsetof(::SIZE, cy));
static_assert(offsetof(plat::POINT, y) == offsetof(::POINT, y));
static_assert(sizeof(plat::BITMAP) == sizeof(::BITMAP));
static_assert(offsetof(plat::BITMAP, bmBitsPixel) == offsetof(::BITMAP, bmBitsPixel));
static_assert(offsetof(plat::BITMAP, bmBits) == offsetof(::BITMAP, bmBits));

static_assert(sizeof(plat::SECURITY_ATTRIBUTES) == sizeof(::SECURITY_ATTRIBUTES));
static_assert(offsetof(plat::SECURITY_ATTRIBUTES, lpSecurityDescriptor) ==
              offsetof(::SECURITY_ATTRIBUTES, lpSecurityDescriptor));
static_assert(offsetof(plat::SECURITY_ATTRIBUTES, bInheritHandle) ==
              offsetof(::SECURITY_ATTRIBUTES, bInheritHandle));

static_assert(sizeof(plat::SYSTEMTIME) == sizeof(::SYSTEMTIME));
static_assert(offsetof(plat::SYSTEMTIME, wMilliseconds) == offsetof(::SYSTEMTIME, wMilliseconds));

// Scalar types must be the real ones, or the pass-through below would convert silently.
static_assert(sizeof(plat::DWORD) == sizeof(::DWORD) && sizeof(plat::LONG) == sizeof(::LONG));
static_assert(sizeof(plat::SIZE_T) == sizeof(::SIZE_T) && sizeof(plat::UINT) == sizeof(::UINT));

// Our types to the real ones and back, at this one place: handles and structs that are the
// same object under another name are reinterpreted (a pointer Win32 declares writable but only
// reads loses its const here), scalars of the same size are converted.
template <class To, class From>
To Convert(From value) {
  if constexpr (std::is_same_v<To, From>) {
    return value;
  } else if constexpr (std::is_pointer_v<To> && std::is_null_pointer_v<From>) {
    return nullptr;
  } else if constexpr (std::is_pointer_v<To> && std::is_pointer_v<From>) {
    using Pointee = std::remove_const_t<std::remove_pointer_t<From>>;
    return reinterpret_cast<To>(const_cast<Pointee*>(value));
  } else if constexpr (std::is_enum_v<To>) {  // an int we pass for one of Win32's enumerations
    static_assert(std::is_integral_v<From> && sizeof(To) == sizeof(From),
                  "a seam argument has no mapping to the Win32 enumeration");
    return static_cast<To>(value);
  } else {
    static_assert(
        std::is_arithmetic_v<To> && std::is_arithmetic_v<From> && sizeof(To) == sizeof(From),
        "a seam argument has no mapping to the Win32 parameter");
    return static_cast<To>(value);
  }
}

template <class Function>
struct Signature;
template <class R, class... P>
struct Signature<R(P...)> {
  template <class Ours, class... A>
  static Ours Call(R (*function)(P...), A... arguments) {
    if constexpr (std::is_void_v<R>) {
      function(Convert<P>(arguments)...);
    } else {
      return Convert<Ours>(function(Convert<P>(arguments)...));
    }
  }
};
#if defined(_M_IX86) || defined(__i386__)
template <class R, class... P>
struct Signature<R __stdcall(P...)> {
  template <class Ours, class... A>
  static Ours Call(R(__stdcall* function)(P...), A... arguments) {
    if constexpr (std::is_void_v<R>) {
      function(Convert<P>(arguments)...);
    } else {
      return Convert<Ours>(function(Convert<P>(arguments)...));
    }
  }
};
#endif

// Calls the Win32 function `function` with our arguments and gives its result in our type.
template <class Ours, class Function, class... A>
Ours CallWin32(Function* function, A... arguments) {
  return Signature<Function>::template Call<Ours>(function, arguments...);
}

}  // namespace

namespace plat {
namespace {

// Every entry of the seam's list is the Win32 function of the same name. An entry that names no
// Win32 function, or whose arguments do not map to its parameters, does not build.
class Win32Platform final : public Platform {
 public:
#define MC_WIN32_CALL(ret, name, params, args, failure) \
  ret name params override { return CallWin32<ret>(&::name MC_WIN32_ARGS args); }
#define MC_WIN32_ARGS(...) __VA_OPT__(, ) __VA_ARGS__
  MC_PLATFORM_CALLS(MC_WIN32_CALL)
#undef MC_WIN32_ARGS
#undef MC_WIN32_CALL
};

}  // namespace

Platform& DefaultPlatform() {
  static Win32Platform platform;
  return platform;
}

}  // namespace plat
