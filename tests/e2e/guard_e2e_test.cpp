// The run guard against hostile set-ups, on the built program: other spellings of a printer's
// key, printer names that name no key, and a registry hive that cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_guard.h"
#include "platform/platform.h"
#include "tests/support/job_file.h"
#include "tests/support/registry_tool.h"
#include "tests/support/run_bounded.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using mctest::RunBounded;

constexpr char kDriver[] = "!VZ 5220DX (FAX) Driver";
const std::string kFax1Key = "HKCU\\SoftWare\\ORVEL\\Fax1";

class GuardTest : public ::testing::Test {
 protected:
  // A printer of this name and a usable job for it: a run that is let through prints a page.
  void AddPrintableJob(const std::string& printer, const std::string& stem) {
    mctest::AddPrinter(root_.path(), printer, "records");
    mctest::WriteBytes(root_ / "AppData" / (stem + "-FAX_INFO.dat"), mctest::Job{}.Bytes());
  }

  std::string Value(const std::string& name) { return mctest::QueryValue(name, kFax1Key); }

  void SetValue(const std::string& name, const std::string& hex) {
    ASSERT_TRUE(mctest::SetBinaryValue(name, hex, kFax1Key));
  }

  mctest::TempRoot root_;
};

// The files under Temp: the published names and the pages spooled beside them.
std::size_t TempFiles(const mctest::TempRoot& root) {
  if (!fs::exists(root / "Temp")) return 0;
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(root / "Temp"), {}));
}

void ExpectSilentSuccess(const mctest::ProgramResult& r) {
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST_F(GuardTest, EverySpellingOfAKeySharesItsLock) {
  struct Case {
    const char* held;     // the printer whose run is under way
    const char* printer;  // the run started meanwhile
    const char* stem;     // its data files
  };
  const Case cases[] = {
      {"Fax1", "\\Fax1", "_Fax1"},
      {"Fax1", "Fax1\\", "Fax1_"},
      {"Fax1", "\\\\Fax1\\\\", "__Fax1__"},
      {"\\Fax1", "fAX1", "fAX1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.held) + " held, " + c.printer + " started");
    AddPrintableJob(c.printer, c.stem);
    SetValue("DoingCP", "01");
    SetValue("CurrentCoverPageFilesName", "41424300");
    const std::string key = std::string("SoftWare\\ORVEL\\") + c.held;
    plat::HANDLE lock =
        plat::CreateMutexA(nullptr, plat::FALSE, mc::GuardLockName(key.c_str()).c_str());
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(plat::WaitForSingleObject(lock, 0), plat::WAIT_OBJECT_0);
    ExpectSilentSuccess(RunBounded("makecover", {c.printer + std::string(kDriver)}));
    EXPECT_EQ(Value("DoingCP"), "01");
    EXPECT_EQ(Value("CurrentCoverPageFilesName"), "41424300");
    EXPECT_EQ(TempFiles(root_), 0u);
    plat::ReleaseMutex(lock);
    plat::CloseHandle(lock);

    // Once the run under way has ended, the same start prints its page.
    ExpectSilentSuccess(RunBounded("makecover", {c.printer + std::string(kDriver)}));
    EXPECT_EQ(Value("DoingCP"), "00");
    EXPECT_EQ(TempFiles(root_), 2u);  // the name and its page
    fs::remove_all(root_ / "Temp");
  }
}

TEST_F(GuardTest, APrinterNameThatNamesNoKeyTouchesNothing) {
  struct Case {
    const char* tail;
    const char* printer;
    const char* stem;  // its job file, there to be printed
  };
  const Case cases[] = {
      {"!VZ 5220DX (FAX) Driver", "", ""},
      {"\\!VZ 5220DX (FAX) Driver", "\\", "_"},
      {"\\\\\\!x", "\\\\\\", "___"},
      {"\\", "\\", "_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    AddPrintableJob(c.printer, c.stem);
    ExpectSilentSuccess(RunBounded("makecover", {c.tail}));
    EXPECT_FALSE(fs::exists(root_ / "registry.sqlite3"));
    EXPECT_FALSE(fs::exists(root_ / "locks"));
    EXPECT_EQ(TempFiles(root_), 0u);
  }
}

// The hive in a state that makes it unusable; what it was is checked afterwards.
enum class Hive { kDamaged, kFolder, kFifo, kFifoBesideIt, kReadOnly };

TEST(UnusableHive, PrintsNothingAndIsLeftAsItWas) {
  struct Case {
    const char* what;
    Hive hive;
  };
  const Case cases[] = {
      {"damaged", Hive::kDamaged},    {"a folder", Hive::kFolder},
      {"a FIFO", Hive::kFifo},        {"a FIFO for its log", Hive::kFifoBesideIt},
      {"read-only", Hive::kReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    const fs::path path = root / "registry.sqlite3";
    mctest::AddPrinter(root.path(), "Fax1", "records");
    mctest::WriteBytes(root / "AppData" / "Fax1-FAX_INFO.dat", mctest::Job{}.Bytes());
    mctest::Runner runner;
    std::string before;
    switch (c.hive) {
      case Hive::kDamaged:
        std::ofstream(path) << std::string(4096, 'x');
        break;
      case Hive::kFolder:
        fs::create_directory(path);
        break;
      case Hive::kFifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
      case Hive::kFifoBesideIt:
        ASSERT_EQ(::mkfifo((path.string() + "-wal").c_str(), 0600), 0);
        break;
      case Hive::kReadOnly:
        ASSERT_EQ(RunBounded("makecover-reg", {"add", kFax1Key, "/v", "DoingCP", "/t", "REG_BINARY",
                                               "/d", "00", "/f"})
                      .exit_code,
                  0);
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        runner = mctest::Runner::Unprivileged();
        runner.Own(root.path());
        break;
    }
    if (fs::is_regular_file(path)) before = mctest::ReadWholeFile(path);

    ExpectSilentSuccess(RunBounded("makecover", {std::string("Fax1").append(kDriver)}, runner));
    EXPECT_EQ(TempFiles(root), 0u);  // no name made, no page spooled
    const fs::file_status status = fs::symlink_status(path);
    switch (c.hive) {
      case Hive::kFolder:
        EXPECT_TRUE(fs::is_directory(status));
        break;
      case Hive::kFifo:
        EXPECT_TRUE(fs::is_fifo(status));
        break;
      case Hive::kFifoBesideIt:
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path.string() + "-wal")));
        break;
      default:
        EXPECT_EQ(mctest::ReadWholeFile(path), before);
    }
  }
}

}  // namespace
