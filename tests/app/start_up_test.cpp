// Start-up when a platform call it depends on fails: the run never goes on with a name it could
// not form, and a guard it took is always released.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "store/program_key.h"
#include "store/registry_values.h"
#include "tests/app/tail_cases.h"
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

// A call start-up needs that fails prints nothing. A run that cannot form its names or read the
// guard touches nothing (no registry, no temporary folder); one without an application-data
// folder counts its job as missing, and takes and releases the guard.
TEST_F(StartUpTest, AFailedCallPrintsNothing) {
  struct Case {
    const char* what;
    bool Failing::*fault;
    bool guard_taken;
  };
  // The runs that touch nothing come first: nothing of the registry exists before them.
  const Case cases[] = {
      {"program path cut short", &Failing::module_name_cut, false},
      {"no memory for the guard byte", &Failing::no_small_blocks, false},
      {"no application-data folder", &Failing::no_app_data, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Failing failing(plat::Current());
    failing.*c.fault = true;
    EXPECT_EQ(Run(failing), 0);
    EXPECT_EQ(failing.pages, 0);
    if (c.guard_taken) {
      EXPECT_EQ(GuardByte(), 0);  // taken and released
    } else {
      EXPECT_FALSE(fs::exists(root_ / "registry.sqlite3"));
      EXPECT_FALSE(fs::exists(root_ / "Temp"));
    }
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

// Each tail's driver, on this test's printer: the label library its name chooses is the one
// loaded, and it is freed after the page and the guard.
TEST_F(StartUpTest, TheDriverNameChoosesTheLabelLibraryThatIsLoadedAndFreed) {
  for (const mctest::TailCase& c : mctest::kTailCases) {
    const char* bang = std::strchr(c.tail, '!');
    if (bang == nullptr) continue;  // no driver named
    SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
    Labels labels(plat::Current());
    EXPECT_EQ(Run(labels, std::string("Fax1") + bang), 0);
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

// Notes the run's debug output; the program's path is in the test's root, beside the shipped
// template unless the test takes it away.
struct Traced : Labels {
  Traced(plat::Platform& base, fs::path program) : Labels(base), program_path(std::move(program)) {}
  fs::path program_path;
  bool no_temp_names = false;
  bool page_fails = false;
  std::vector<std::string> lines;

  void OutputDebugStringA(plat::LPCSTR text) override { lines.emplace_back(text); }
  plat::DWORD GetModuleFileNameA(plat::HMODULE m, plat::LPSTR n, plat::DWORD s) override {
    if (module_name_cut) return Labels::GetModuleFileNameA(m, n, s);
    const std::string path = program_path.string();
    std::strncpy(n, path.c_str(), s);
    return static_cast<plat::DWORD>(path.size());
  }
  plat::UINT GetTempFileNameA(plat::LPCSTR p, plat::LPCSTR x, plat::UINT u,
                              plat::LPSTR n) override {
    if (no_temp_names) return 0;
    return Labels::GetTempFileNameA(p, x, u, n);
  }
  int EndDoc(plat::HDC dc) override {
    const int result = Labels::EndDoc(dc);
    return page_fails ? 0 : result;
  }
};

TEST_F(StartUpTest, EachReasonForPrintingLessSendsOneDebugLine) {
  const fs::path program = root_ / "Program" / "makecover";
  fs::create_directories(program.parent_path());
  const char* bin = std::getenv("MAKECOVER_BIN");
  ASSERT_NE(bin, nullptr);
  fs::copy_file(fs::path(bin) / "makecover.INI", program.parent_path() / "makecover.INI");
  struct Case {
    const char* what;
    void (*set)(Traced&);
    std::vector<std::string> lines;
    int pages;
  };
  const Case cases[] = {
      {"nothing fails", [](Traced&) {}, {}, 1},
      {"the program's path is cut short",
       [](Traced& t) { t.module_name_cut = true; },
       {"makecover: the program's path forms no template path: nothing printed\n"},
       0},
      {"the guard byte cannot be read",
       [](Traced& t) { t.no_small_blocks = true; },
       {"makecover: the run guard is taken by another run, or the registry cannot hold it: "
        "nothing printed\n"},
       0},
      {"the label library does not load",
       [](Traced& t) { t.load_fails = true; },
       {"makecover: the label library is missing: the labels are left out\n"},
       1},
      {"the template is missing",
       [](Traced& t) { t.program_path = t.program_path.parent_path() / "renamed"; },
       {"makecover: the layout template is missing: every value is its default\n"},
       1},
      {"no temporary name",
       [](Traced& t) { t.no_temp_names = true; },
       {"makecover: no temporary file name for a page: printing stopped\n"},
       0},
      {"the page fails",
       [](Traced& t) { t.page_fails = true; },
       {"makecover: a page could not be printed\n"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Traced traced(plat::Current(), program);
    c.set(traced);
    EXPECT_EQ(Run(traced), 0);
    EXPECT_EQ(traced.lines, c.lines);
    EXPECT_EQ(traced.pages, c.pages);
    if (fs::exists(root_ / "registry.sqlite3")) {
      EXPECT_EQ(GuardByte(), 0);
    }
  }
}

}  // namespace
}  // namespace mc
