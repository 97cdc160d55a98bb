// Start-up when a platform call it depends on fails: the run never goes on with a name it could
// not form, and a guard it took is always released.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/program_key.h"
#include "store/registry_values.h"
#include "tests/app/tail_cases.h"
#include "tests/support/job_file.h"
#include "tests/support/spooled_pages.h"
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

// The registry under memory pressure, from the run's `first_failing`-th attempt to write a value
// on (1: DoingCP set, 2: the name cleared at start, 3: the page's name published, 4: cleared
// after the page, 5: DoingCP given back, when nothing fails):
//  - kTight: every write fails for want of memory until the run gives back a block of its own
//    of at least 64 KiB (taken with plat::malloc), as an address-space limit does;
//  - kGone: every write fails for good;
//  - kNameGone: every write of the page name fails for good, the guard's go through.
struct PressedRegistry : Failing {
  enum Pressure { kTight, kGone, kNameGone };
  using Failing::Failing;
  int first_failing = 0;
  Pressure pressure = kTight;
  bool page_fails = false;  // the page's print job cannot start: no page is spooled
  int writes = 0;
  bool pressed = false;   // a write has failed
  bool relieved = false;  // a large block was given back since
  std::set<void*> large;

  void* malloc(plat::SIZE_T n) override {
    void* block = Failing::malloc(n);
    if (block != nullptr && n >= 64 * 1024) large.insert(block);
    return block;
  }
  void free(void* block) override {
    if (large.erase(block) != 0 && pressed) relieved = true;
    Failing::free(block);
  }
  plat::LONG RegSetValueExA(plat::HKEY key, plat::LPCSTR name, plat::DWORD reserved,
                            plat::DWORD type, const plat::BYTE* data, plat::DWORD size) override {
    ++writes;
    const bool fails = writes >= first_failing &&
                       (pressure == kGone || (pressure == kTight && !relieved) ||
                        (pressure == kNameGone && std::string(name) == kCurrentCoverPageFilesName));
    if (fails) {
      pressed = true;
      return plat::ERROR_NOT_ENOUGH_MEMORY;
    }
    return Failing::RegSetValueExA(key, name, reserved, type, data, size);
  }
  int StartDocA(plat::HDC dc, const plat::DOCINFOA* doc_info) override {
    return page_fails ? plat::SP_ERROR : Failing::StartDocA(dc, doc_info);
  }
};

// Whatever write fails, and for however long, the key never shows no run under way while it
// holds a page name: a write the run's memory reserve lets through is made after the reserve is
// given back, and a name that cannot be cleared keeps the guard set. The next run for the printer
// (with the lock free) takes such a guard over, prints and leaves the key at rest.
TEST_F(StartUpTest, UnderMemoryPressureNoPageNameOutlivesTheGuard) {
  const char* key = "SoftWare\\ORVEL\\Fax1";
  struct Case {
    int first_failing;
    PressedRegistry::Pressure pressure;
    bool page_fails;
  };
  std::vector<Case> cases;
  for (const PressedRegistry::Pressure pressure :
       {PressedRegistry::kTight, PressedRegistry::kGone, PressedRegistry::kNameGone}) {
    // The page name's last write is the 4th.
    const int last = pressure == PressedRegistry::kNameGone ? 4 : 5;
    for (int first = 2; first <= last; ++first) {
      for (const bool page_fails : {false, true}) cases.push_back({first, pressure, page_fails});
    }
  }
  // What a run that died while its page printed leaves: the guard set and the name of a page that
  // was never spooled.
  std::vector<plat::BYTE> stale(kCoverPageFileNameSize, 0);
  const std::string stale_name = (root_ / "Temp" / "CP_DEAD.tmp").string();
  std::copy(stale_name.begin(), stale_name.end(), stale.begin());
  // The published name up to its first zero byte, with whatever follows it that is not zero.
  const auto name = [&] {
    const HeapBlock value = ReadBinaryValue(plat::HKEY_CURRENT_USER, key,
                                            kCurrentCoverPageFilesName, kCoverPageFileNameSize);
    std::string text;
    for (plat::DWORD at = 0; at < kCoverPageFileNameSize; ++at) {
      if (value[at] != 0) text += static_cast<char>(value[at]);
    }
    return text;
  };
  const auto pages = [&] { return mctest::FilesEndingWith(root_ / "Temp", ".tmp1").size(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pressure == PressedRegistry::kTight  ? "tight"
                             : c.pressure == PressedRegistry::kGone ? "gone"
                                                                    : "name writes gone") +
                 " from write " + std::to_string(c.first_failing) +
                 (c.page_fails ? ", the page fails" : ""));
    const plat::BYTE set = 1;
    ASSERT_TRUE(WriteBinaryValue(plat::HKEY_CURRENT_USER, key, kDoingCP, &set, 1));
    ASSERT_TRUE(WriteBinaryValue(plat::HKEY_CURRENT_USER, key, kCurrentCoverPageFilesName,
                                 stale.data(), kCoverPageFileNameSize));
    const std::size_t pages_before = pages();
    PressedRegistry pressed(plat::Current());
    pressed.first_failing = c.first_failing;
    pressed.pressure = c.pressure;
    pressed.page_fails = c.page_fails;
    EXPECT_EQ(Run(pressed), 0);
    EXPECT_TRUE(pressed.pressed);
    if (c.pressure == PressedRegistry::kTight) {
      // Memory given back lets every write that ends a stage through: the key is at rest, and
      // the page is there unless its job failed.
      EXPECT_EQ(GuardByte(), 0);
      EXPECT_EQ(name(), "");
      EXPECT_EQ(pages(), pages_before + (c.page_fails ? 0 : 1));
    } else if (GuardByte() == 0) {
      EXPECT_EQ(name(), "") << "a page name stays published under a free guard";
    }
    if (c.pressure == PressedRegistry::kNameGone) {
      EXPECT_EQ(GuardByte(), 1) << "the guard was given back over a name it could not clear";
    }
    // The next run takes a guard left set over, prints and leaves the key at rest.
    Failing next(plat::Current());
    const std::size_t pages_after = pages();
    EXPECT_EQ(Run(next), 0);
    EXPECT_EQ(next.pages, 1);
    EXPECT_EQ(pages(), pages_after + 1);
    EXPECT_EQ(GuardByte(), 0);
    EXPECT_EQ(name(), "");
  }
}

}  // namespace
}  // namespace mc
