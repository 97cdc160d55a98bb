// Start-up when a platform call it depends on fails: the run never goes on with a name it could
// not form, and a guard it took is always released.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "store/program_key.h"
#include "store/registry_values.h"
#include "tests/support/job_file.h"
#include "tests/support/temp_root.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

struct Failing : plat::PlatformWrapper {
  using PlatformWrapper::PlatformWrapper;
  bool no_app_data = false;
  bool module_name_cut = false;
  bool no_small_blocks = false;  // HeapAlloc of the 1-byte guard buffer fails
  int pages = 0;

  plat::HRESULT SHGetFolderPathA(plat::HWND o, int c, plat::HANDLE t, plat::DWORD f,
                                 plat::LPSTR p) override {
    if (no_app_data) {
      p[0] = '\0';
      return plat::E_FAIL;
    }
    return PlatformWrapper::SHGetFolderPathA(o, c, t, f, p);
  }
  plat::DWORD GetModuleFileNameA(plat::HMODULE m, plat::LPSTR n, plat::DWORD s) override {
    if (module_name_cut) {
      std::memset(n, 'x', s - 1);
      n[s - 1] = '\0';
      return s;  // the name did not fit
    }
    return PlatformWrapper::GetModuleFileNameA(m, n, s);
  }
  void* HeapAlloc(plat::HANDLE h, plat::DWORD f, plat::SIZE_T n) override {
    if (no_small_blocks && n == 1) return nullptr;
    return PlatformWrapper::HeapAlloc(h, f, n);
  }
  int StartPage(plat::HDC dc) override {
    ++pages;
    return PlatformWrapper::StartPage(dc);
  }
};

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mctest::AddPrinter(root_.path(), "Fax1", "records");
    mctest::WriteBytes(root_ / "AppData" / "Fax1-FAX_INFO.dat", mctest::Job{}.Bytes());
  }

  int Run(Failing& failing) {
    std::string tail = "Fax1!VZ 5220DX (FAX) Driver";
    plat::ScopedPlatform scoped(failing);
    return RunStartUp(nullptr, tail.data());
  }

  std::uint8_t GuardByte() {
    EXPECT_TRUE(SetProgramKey("Fax1"));
    return ReadBinaryValue(plat::HKEY_CURRENT_USER, ProgramKey(), kDoingCP, 1)[0];
  }

  mctest::TempRoot root_;
};

TEST_F(StartUpTest, PrintsOnePageWhenNothingFails) {
  Failing failing(plat::DefaultPlatform());
  EXPECT_EQ(Run(failing), 0);
  EXPECT_EQ(failing.pages, 1);
  EXPECT_EQ(GuardByte(), 0);
}

TEST_F(StartUpTest, WithoutAnApplicationDataFolderTheJobCountsAsMissing) {
  Failing failing(plat::DefaultPlatform());
  failing.no_app_data = true;
  EXPECT_EQ(Run(failing), 0);
  EXPECT_EQ(failing.pages, 0);
  EXPECT_EQ(GuardByte(), 0);  // taken and released
}

TEST_F(StartUpTest, RunsThatCannotFormTheirNamesOrReadTheGuardTouchNothing) {
  for (const bool cut_module_name : {true, false}) {
    SCOPED_TRACE(cut_module_name ? "program path cut short" : "no memory for the guard byte");
    Failing failing(plat::DefaultPlatform());
    failing.module_name_cut = cut_module_name;
    failing.no_small_blocks = !cut_module_name;
    EXPECT_EQ(Run(failing), 0);
    EXPECT_EQ(failing.pages, 0);
    EXPECT_FALSE(fs::exists(root_ / "registry.sqlite3"));
    EXPECT_FALSE(fs::exists(root_ / "Temp"));
  }
}

}  // namespace
}  // namespace mc
