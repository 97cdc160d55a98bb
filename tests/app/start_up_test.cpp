// Start-up when a platform call it depends on fails: the run never goes on with a name it could
// not form, and a guard it took is always released.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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
    root_.Reload();
    mctest::WriteBytes(root_ / "AppData" / "Fax1-FAX_INFO.dat", mctest::Job{}.Bytes());
  }

  int Run(Failing& failing, std::string tail = "Fax1!VZ 5220DX (FAX) Driver") {
    plat::ScopedPlatform scoped(failing);
    return RunStartUp(nullptr, tail.data());
  }

  std::uint8_t GuardByte() {
    return ReadBinaryValue(plat::HKEY_CURRENT_USER, "SoftWare\\ORVEL\\Fax1", kDoingCP, 1)[0];
  }

  mctest::TempRoot root_;
};

TEST_F(StartUpTest, PrintsOnePageWhenNothingFails) {
  Failing failing(plat::Current());
  EXPECT_EQ(Run(failing), 0);
  EXPECT_EQ(failing.pages, 1);
  EXPECT_EQ(GuardByte(), 0);
}

TEST_F(StartUpTest, WithoutAnApplicationDataFolderTheJobCountsAsMissing) {
  Failing failing(plat::Current());
  failing.no_app_data = true;
  EXPECT_EQ(Run(failing), 0);
  EXPECT_EQ(failing.pages, 0);
  EXPECT_EQ(GuardByte(), 0);  // taken and released
}

TEST_F(StartUpTest, RunsThatCannotFormTheirNamesOrReadTheGuardTouchNothing) {
  for (const bool cut_module_name : {true, false}) {
    SCOPED_TRACE(cut_module_name ? "program path cut short" : "no memory for the guard byte");
    Failing failing(plat::Current());
    failing.module_name_cut = cut_module_name;
    failing.no_small_blocks = !cut_module_name;
    EXPECT_EQ(Run(failing), 0);
    EXPECT_EQ(failing.pages, 0);
    EXPECT_FALSE(fs::exists(root_ / "registry.sqlite3"));
    EXPECT_FALSE(fs::exists(root_ / "Temp"));
  }
}

// Records the label library the run loads and what it frees; loads it from the build's program
// folder (the test program lives elsewhere), or fails the load when asked.
struct Labels : Failing {
  using Failing::Failing;
  bool load_fails = false;
  std::vector<std::string> loaded;
  std::vector<plat::HMODULE> handles, freed;
  std::vector<std::string> order;  // "load", "page", "free"
  std::vector<std::uint8_t> guard_at_free;

  plat::HMODULE LoadLibraryA(plat::LPCSTR name) override {
    loaded.push_back(name);
    order.push_back("load");
    const char* bin = std::getenv("MAKECOVER_BIN");
    const std::string path = std::string(bin != nullptr ? bin : ".") + "/" + name;
    plat::HMODULE module = load_fails ? nullptr : PlatformWrapper::LoadLibraryA(path.c_str());
    handles.push_back(module);
    return module;
  }
  plat::BOOL FreeLibrary(plat::HMODULE module) override {
    freed.push_back(module);
    order.push_back("free");
    guard_at_free.push_back(
        ReadBinaryValue(plat::HKEY_CURRENT_USER, "SoftWare\\ORVEL\\Fax1", kDoingCP, 1)[0]);
    return module != nullptr ? PlatformWrapper::FreeLibrary(module) : plat::FALSE;
  }
  int StartPage(plat::HDC dc) override {
    order.push_back("page");
    return Failing::StartPage(dc);
  }
};

TEST_F(StartUpTest, TheDriverNameChoosesTheLabelLibraryThatIsLoadedAndFreed) {
  struct Case {
    const char* driver;
    const char* library;
  };
  const Case cases[] = {
      {"Tavix VZ 5200DX (FAX) Driver", "QEVAREC.DLL"},
      {"VZ 5220DX (FAX) Driver", "QEVAREC.DLL"},
      {"VZ 5220C DX (FAX) Driver", "QEVAREC.DLL"},
      {"VZ 5220DX (FAX)! Driver", "QEVAREC.DLL"},  // the "!" goes, the blank behind it stays
      {"VZ5210DXNv (FAX) Driver", "QEVBREC.DLL"},
      {"VZ5220CDXNv (FAX) Driver", "QEVBREC.DLL"},
      {"vz 5220DX (FAX) Driver", "QEVBREC.DLL"},
      {"VZ 5220DX (FAX) Driver ", "QEVBREC.DLL"},
      {"", "QEVBREC.DLL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("driver \"") + c.driver + "\"");
    Labels labels(plat::Current());
    EXPECT_EQ(Run(labels, std::string("Fax1!") + c.driver), 0);
    ASSERT_EQ(labels.loaded, std::vector<std::string>{c.library});
    EXPECT_NE(labels.handles[0], nullptr) << "the build's library did not load";
    EXPECT_EQ(labels.freed, labels.handles);
    EXPECT_EQ(labels.order, (std::vector<std::string>{"load", "page", "free"}));
    EXPECT_EQ(labels.guard_at_free, std::vector<std::uint8_t>{0}) << "guard released first";
  }
}

TEST_F(StartUpTest, TheLabelLibraryIsFreedWhenNothingPrintsOrItDidNotLoad) {
  for (const bool job_missing : {false, true}) {  // the second run has no job file
    SCOPED_TRACE(job_missing ? "no job settings file" : "the library does not load");
    if (job_missing) fs::remove(root_ / "AppData" / "Fax1-FAX_INFO.dat");
    Labels labels(plat::Current());
    labels.load_fails = !job_missing;
    EXPECT_EQ(Run(labels), 0);
    ASSERT_EQ(labels.loaded, std::vector<std::string>{"QEVAREC.DLL"});
    EXPECT_EQ(labels.freed, labels.handles);
    EXPECT_EQ(labels.order, (job_missing ? std::vector<std::string>{"load", "free"}
                                         : std::vector<std::string>{"load", "page", "free"}));
    EXPECT_EQ(GuardByte(), 0);
  }
}

}  // namespace
}  // namespace mc
