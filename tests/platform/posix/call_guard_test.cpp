#include "platform/posix/call_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <type_traits>

#include "tests/support/temp_root.h"

namespace {

using namespace plat;
namespace fs = std::filesystem;

// Every call of the seam's list, each failing inside with an exception, as an emulated call does
// when an allocation fails.
struct Throwing {
#define MC_THROWING_CALL(ret, name, params, args, failure) \
  template <class... A>                                    \
  static ret name(A...) {                                  \
    throw std::bad_alloc();                                \
  }
  MC_PLATFORM_CALLS(MC_THROWING_CALL)
#undef MC_THROWING_CALL
};

// The arguments every call is made with: one address for every pointer, one number for every
// number, so that a failure value that is one of the arguments shows which.
constexpr std::intptr_t kPointerArgument = 0x40;
constexpr long long kNumberArgument = 0x61;  // 'a'

template <class T>
T Argument() {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(kPointerArgument);
  } else {
    return static_cast<T>(kNumberArgument);
  }
}

template <class T>
long long AsNumber(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(value));
  } else {
    return static_cast<long long>(value);
  }
}

// What `call` returns on `platform` (nothing for a call without a result).
template <class R, class... P>
std::optional<long long> ResultOf(Platform& platform, R (Platform::*call)(P...)) {
  if constexpr (std::is_void_v<R>) {
    (platform.*call)(Argument<P>()...);
    return std::nullopt;
  } else {
    return AsNumber((platform.*call)(Argument<P>()...));
  }
}

constexpr long long kFalse = 0;  // FALSE, NULL, no length
constexpr long long kAllOnes = 0xFFFFFFFFLL;
constexpr long long kNotEnoughMemory = 8;  // ERROR_NOT_ENOUGH_MEMORY
constexpr long long kSpError = -1;         // SP_ERROR

// What each call returns when it fails, as the Win32 documentation gives it; where it gives
// none, the result that keeps the caller safe (noted).
const std::map<std::string, std::optional<long long>> kDocumentedFailure = {
    {"GetLastError", kNotEnoughMemory},  // cannot fail: the error the failure set
    {"SetLastError", std::nullopt},
    {"OutputDebugStringA", std::nullopt},
    {"GetModuleFileNameA", kFalse},
    {"LoadLibraryA", kFalse},
    {"FreeLibrary", kFalse},
    {"SHGetFolderPathA", static_cast<std::int32_t>(0x80004005u)},  // E_FAIL
    {"RegCreateKeyA", kNotEnoughMemory},                           // a nonzero system error code
    {"RegOpenKeyA", kNotEnoughMemory},
    {"RegSetValueExA", kNotEnoughMemory},
    {"RegQueryValueExA", kNotEnoughMemory},
    {"RegCloseKey", kNotEnoughMemory},
    {"CreateFileA", -1},        // INVALID_HANDLE_VALUE
    {"GetFileSize", kAllOnes},  // INVALID_FILE_SIZE
    {"ReadFile", kFalse},
    {"SetFilePointer", kAllOnes},  // INVALID_SET_FILE_POINTER
    {"CloseHandle", kFalse},
    {"GetProcessHeap", kFalse},
    {"HeapAlloc", kFalse},
    {"HeapFree", kFalse},
    {"malloc", kFalse},
    {"free", std::nullopt},
    {"GetTempPathA", kFalse},
    {"GetTempFileNameA", kFalse},
    {"CreateMutexA", kFalse},
    {"WaitForSingleObject", kAllOnes},  // WAIT_FAILED
    {"ReleaseMutex", kFalse},
    {"ConvertStringSecurityDescriptorToSecurityDescriptorA", kFalse},
    {"GetSecurityInfo", kNotEnoughMemory},
    {"ConvertSecurityDescriptorToStringSecurityDescriptorA", kFalse},
    {"GetCurrentProcess", kFalse},  // cannot fail: no handle, the calls on it fail
    {"OpenProcessToken", kFalse},
    {"GetTokenInformation", kFalse},
    {"ConvertSidToStringSidA", kFalse},
    {"LocalFree", kPointerArgument},  // the memory handed in
    {"MultiByteToWideChar", kFalse},
    {"RtlUpcaseUnicodeChar", kNumberArgument},  // cannot fail: the character as it was
    {"OpenPrinterA", kFalse},
    {"ClosePrinter", kFalse},
    {"DocumentPropertiesA", -1},  // less than zero
    {"CreateDCA", kFalse},
    {"DeleteDC", kFalse},
    {"GetDeviceCaps", kFalse},  // none documented: no capability
    {"StartDocA", kSpError},    // zero or less
    {"StartPage", kSpError},
    {"EndPage", kSpError},
    {"EndDoc", kSpError},
    {"CreateFontIndirectA", kFalse},
    {"CreatePen", kFalse},
    {"GetStockObject", kFalse},
    {"SelectObject", kFalse},
    {"DeleteObject", kFalse},
    {"GetObjectA", kFalse},
    {"CreateCompatibleDC", kFalse},
    {"SetBkMode", kFalse},
    {"SetTextColor", kAllOnes},  // CLR_INVALID
    {"SetTextAlign", kAllOnes},  // GDI_ERROR
    {"GetTextAlign", kAllOnes},  // GDI_ERROR, not 0 (left-aligned)
    {"GetTextExtentPoint32A", kFalse},
    {"TextOutA", kFalse},
    {"MoveToEx", kFalse},
    {"LineTo", kFalse},
    {"Rectangle", kFalse},
    {"StretchBlt", kFalse},
    {"LoadImageA", kFalse},
    {"LoadStringA", kFalse},
    {"GetLocalTime", std::nullopt},
    {"GetDateFormatA", kFalse},
    {"GetTimeFormatA", kFalse},
    {"GetPrivateProfileStringA", kFalse},
    {"GetPrivateProfileIntA", kNumberArgument},  // none documented: the default handed in
    {"lstrcmpA", 1},                             // none documented: not equal, never 0 (equal)
};

// Every call of the list that fails inside returns its documented failure value and says
// ERROR_NOT_ENOUGH_MEMORY; a call added to the list fails here until its value is in the table.
TEST(CallGuardTest, EveryFailedCallReturnsItsWin32FailureValue) {
  posix::GuardedPlatform<Throwing> platform;
  std::map<std::string, std::optional<long long>> failed;
#define MC_FAIL_CALL(ret, name, params, args, failure) \
  posix::SetError(0);                                  \
  failed[#name] = ResultOf(platform, &Platform::name); \
  EXPECT_EQ(posix::GetLastError(), static_cast<DWORD>(kNotEnoughMemory)) << #name;
  MC_PLATFORM_CALLS(MC_FAIL_CALL)
#undef MC_FAIL_CALL
  for (const auto& [name, result] : failed) {
    SCOPED_TRACE(name);
    const auto documented = kDocumentedFailure.find(name);
    ASSERT_NE(documented, kDocumentedFailure.end()) << "no documented failure value in the table";
    EXPECT_EQ(result, documented->second);
  }
  for (const auto& [name, result] : kDocumentedFailure) {
    EXPECT_TRUE(failed.contains(name)) << name << " is no call of the list";
  }
}

// Without an exception the call's own result passes through.
TEST(CallGuardTest, AResultWithoutAnExceptionPassesThrough) {
  posix::SetError(5);
  EXPECT_EQ(posix::Guarded<int>(
                nullptr, [] { return 7; }, [] { return 0; }),
            7);
  EXPECT_EQ(posix::GetLastError(), 5u);
}

TEST(CallGuardTest, TheDeviceContextIsTheFirstArgumentWhenItIsOne) {
  HDC dc = reinterpret_cast<HDC>(std::uintptr_t{0x40});
  static_assert(posix::DcOf() == nullptr);
  EXPECT_EQ(posix::DcOf(dc, 1, 2), dc);
  EXPECT_EQ(posix::DcOf(dc), dc);
  EXPECT_EQ(posix::DcOf(static_cast<HGDIOBJ>(dc)), nullptr);
  EXPECT_EQ(posix::DcOf(1, dc), nullptr);
}

// A drawing call that meets an exception fails its page's job: nothing is published.
TEST(CallGuardTest, AFailedDrawingCallFailsItsJob) {
  mctest::TempRoot root;
  std::ofstream(root / "printers.ini") << "[Png]\nFormat=png\n";
  root.Reload();
  HDC dc = posix::CreateDCA("WINSPOOL", "Png", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  const std::string output = (root / "page.png").string();
  DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
  ASSERT_GT(posix::StartDocA(dc, &doc), 0);
  ASSERT_GT(posix::StartPage(dc), 0);
  posix::GuardedPlatform<Throwing> throwing;
  EXPECT_EQ(throwing.TextOutA(dc, 0, 0, "x", 1), FALSE);
  EXPECT_EQ(posix::EndPage(dc), SP_ERROR);
  EXPECT_EQ(posix::EndDoc(dc), SP_ERROR);
  EXPECT_FALSE(fs::exists(output));
  posix::DeleteDC(dc);
}

}  // namespace
