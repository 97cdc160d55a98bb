#include "platform/posix/call_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>

#include "tests/support/temp_root.h"

namespace {

using namespace plat;
namespace fs = std::filesystem;

[[noreturn]] void NoMemory() { throw std::bad_alloc(); }

// An exception inside a call is the call's Win32 failure, with the last error said.
TEST(CallGuardTest, AnExceptionIsTheCallsFailure) {
  posix::SetError(0);
  EXPECT_EQ(posix::Guarded<HANDLE>("CreateFileA", nullptr, []() -> HANDLE { NoMemory(); }),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(posix::GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(posix::Guarded<HANDLE>("LoadImageA", nullptr, []() -> HANDLE { NoMemory(); }), nullptr);
  // The registry's calls and GetSecurityInfo answer with an error code, never ERROR_SUCCESS.
  EXPECT_EQ(posix::Guarded<LONG>("RegSetValueExA", nullptr, []() -> LONG { NoMemory(); }),
            ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(posix::Guarded<DWORD>("GetSecurityInfo", nullptr, []() -> DWORD { NoMemory(); }),
            static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(posix::Guarded<HRESULT>("SHGetFolderPathA", nullptr, []() -> HRESULT { NoMemory(); }),
            E_FAIL);
  EXPECT_LT(posix::Guarded<LONG>("DocumentPropertiesA", nullptr, []() -> LONG { NoMemory(); }), 0);
  EXPECT_EQ(posix::Guarded<int>("EndDoc", nullptr, []() -> int { NoMemory(); }), SP_ERROR);
  EXPECT_EQ(posix::Guarded<int>("GetDateFormatA", nullptr,
                                []() -> int { throw std::runtime_error("any"); }),
            0);
  EXPECT_EQ(posix::Guarded<BOOL>("TextOutA", nullptr, []() -> BOOL { NoMemory(); }), FALSE);
  EXPECT_EQ(posix::Guarded<UINT>("SetTextAlign", nullptr, []() -> UINT { NoMemory(); }), GDI_ERROR);
  EXPECT_EQ(posix::Guarded<DWORD>("WaitForSingleObject", nullptr, []() -> DWORD { NoMemory(); }),
            WAIT_FAILED);
  // Without an exception the call's own result passes through.
  EXPECT_EQ(posix::Guarded<int>("GetDeviceCaps", nullptr, [] { return 7; }), 7);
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
  const mctest::TempRoot root;
  std::ofstream(root / "printers.ini") << "[Png]\nFormat=png\n";
  HDC dc = posix::CreateDCA("WINSPOOL", "Png", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  const std::string output = (root / "page.png").string();
  DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
  ASSERT_GT(posix::StartDocA(dc, &doc), 0);
  ASSERT_GT(posix::StartPage(dc), 0);
  EXPECT_EQ(posix::Guarded<BOOL>("TextOutA", dc, []() -> BOOL { NoMemory(); }), FALSE);
  EXPECT_EQ(posix::EndPage(dc), SP_ERROR);
  EXPECT_EQ(posix::EndDoc(dc), SP_ERROR);
  EXPECT_FALSE(fs::exists(output));
  posix::DeleteDC(dc);
}

}  // namespace
