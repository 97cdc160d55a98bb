// The built program, started the way the fax driver starts it, in a private root; what it left
// is read back through makecover-reg and from the files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_guard.h"
#include "platform/platform.h"
#include "tests/support/child_process.h"
#include "tests/support/job_file.h"
#include "tests/support/registry_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using mctest::RunProgram;

// Sets up a printer and a job file in a root, runs the program as a child process and judges it by
// its exit status, the values under the printer's key and the files left in Temp. A run that
// refuses or finds no usable job exits as quietly as one that prints, so the values and files tell
// these outcomes apart. DoingCP is the stored half of the guard and a named lock the live half: 01
// with the lock free is taken over, 01 with the lock held turns the run away. Job and starting
// values must be in place before the run.
const std::string kTail = "Fax1!VZ 5220DX (FAX) Driver";
const std::string kKey = "HKCU\\SoftWare\\ORVEL\\Fax1";
// Two hex digits to a byte: 520 zeros stand for 260 zero bytes.
const std::string kZeroName(520, '0');

class MakecoverTest : public ::testing::Test {
 protected:
  void SetUp() override { mctest::AddPrinter(root_.path(), "Fax1", "records"); }

  fs::path AppData() const { return root_ / "AppData"; }

  void WriteJob(const std::vector<std::uint8_t>& bytes, const std::string& stem = "Fax1") {
    mctest::WriteBytes(AppData() / (stem + "-FAX_INFO.dat"), bytes);
  }

  // Gives the value's bytes as hex digits, or "" when the value does not exist, which the guard
  // table below relies on for its absent guards.
  std::string Value(const std::string& name, const std::string& key = kKey) {
    return mctest::QueryValue(name, key);
  }

  // Writes under kKey only; a test with another printer's key calls SetBinaryValue itself. A
  // failed assertion here leaves this helper, not the calling test.
  void SetValue(const std::string& name, const std::string& hex) {
    ASSERT_TRUE(mctest::SetBinaryValue(name, hex, kKey));
  }

  mctest::ProgramResult Run(const std::string& tail = kTail) {
    // The driver hands the tail as one string; main joins its arguments with single blanks.
    std::vector<std::string> words;
    // Splitting on white space turns kTail into four arguments, from "Fax1!VZ" to "Driver". A run
    // of blanks would collapse to one, so a tail that depends on its exact blanks has to go to
    // RunProgram as a single argument.
    std::istringstream split(tail);
    for (std::string w; split >> w;) words.push_back(w);
    return RunProgram("makecover", words);
  }

  // Matches the end of the name, so ".tmp" finds the name files without their ".tmp1" pages.
  std::vector<fs::path> Temp(const std::string& suffix) const {
    return mctest::FilesEndingWith(root_ / "Temp", suffix);
  }

  mctest::TempRoot root_;
};

void ExpectSilentSuccess(const mctest::ProgramResult& r) {
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST_F(MakecoverTest, AJobWrittenByTheToolPrintsAPageAndLeavesTheGuardFree) {
  ASSERT_EQ(RunProgram("makecover-job", {"write", "--printer", "Fax1", "--style", "2"}).exit_code,
            0);
  ExpectSilentSuccess(Run());
  EXPECT_EQ(Value("DoingCP"), "00");
  EXPECT_EQ(Value("CurrentCoverPageFilesName"), kZeroName);
  const std::vector<fs::path> names = Temp(".tmp");
  const std::vector<fs::path> pages = Temp(".tmp1");
  ASSERT_EQ(names.size(), 1u);
  ASSERT_EQ(pages.size(), 1u);
  // The name file only reserves the name and stays empty; the page goes beside it, under the same
  // path with "1" added.
  EXPECT_EQ(fs::file_size(names[0]), 0u);
  EXPECT_EQ(pages[0].string(), names[0].string() + "1");
  const std::string records = mctest::ReadWholeFile(pages[0]);
  EXPECT_NE(records.find("\"docName\":\"MAKE COVER PAGE\""), std::string::npos) << records;
}

TEST_F(MakecoverTest, UnusableJobsPrintNothingAndReleaseTheGuard) {
  struct Case {
    const char* what;
    std::size_t size;
    std::int16_t style;
  };
  // Size 0 means no file is written. The style 0 case has the right size, 2004, so only its style
  // can make the job unusable.
  const Case cases[] = {{"one byte short", 2003, 1},
                        {"one byte long", 2005, 1},
                        {"style 0", 2004, 0},
                        {"missing", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's job, without which "missing" would find the style 0 file.
    fs::remove(AppData() / "Fax1-FAX_INFO.dat");
    if (c.size != 0) {
      mctest::Job job;
      job.style = c.style;
      std::vector<std::uint8_t> bytes = job.Bytes();
      // Cuts the last byte off for 2003 and adds a zero byte for 2005.
      bytes.resize(c.size, 0);
      WriteJob(bytes);
    }
    // A leftover name that is not zero, so that kZeroName afterwards proves this run cleared it.
    SetValue("CurrentCoverPageFilesName", "41424300");
    ExpectSilentSuccess(Run());
    EXPECT_EQ(Value("DoingCP"), "00");
    EXPECT_EQ(Value("CurrentCoverPageFilesName"), kZeroName);
    EXPECT_TRUE(Temp(".tmp1").empty());
  }
}

TEST_F(MakecoverTest, RunsThatMustNotStartTouchNothing) {
  struct Case {
    const char* what;
    std::string tail;
  };
  const Case cases[] = {
      {"empty tail", ""},
      {"printer name too long for its key",
       std::string(241, 'p').append("!VZ 5220DX (FAX) Driver")},
  };
  // The job is a good one, so a run that does nothing was stopped by its tail.
  WriteJob(mctest::Job{}.Bytes());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSilentSuccess(RunProgram("makecover", c.tail.empty() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{c.tail}));
    EXPECT_FALSE(fs::exists(root_ / "registry.sqlite3"));
    EXPECT_FALSE(fs::exists(root_ / "Temp"));
  }
  // 240 characters still fit: the run goes on (and finds no such printer).
  ExpectSilentSuccess(RunProgram("makecover", {std::string(240, 'p').append("!x")}));
  // "SoftWare\ORVEL\" is 15 characters, so a name of 240 makes a key path of 255, and 241 would
  // make 256.
  EXPECT_EQ(Value("DoingCP", std::string("HKCU\\SoftWare\\ORVEL\\").append(240, 'p')), "00");
}

// How the guard is found and which printer the tail names: each run that starts leaves the guard
// at zero, and prints its job when it can read it.
TEST_F(MakecoverTest, TheGuardIsTakenAndReleasedForThePrinterTheTailNames) {
  struct Case {
    const char* what;
    const char* printer;  // the printer of the job, as printers.ini names it
    const char* stem;     // its job file's name in AppData, before "-FAX_INFO.dat"
    const char* guard;    // DoingCP before the run; "" when there is none
    const char* tail;
    bool job_held_open;  // another process has the job file open, unshared
    std::size_t pages;
  };
  // In the separator case '/' and ':' become '_' in the job file's name only; the registry key
  // keeps the printer's name as it is.
  const Case cases[] = {
      {"a guard left by a dead run is taken over", "Fax1", "Fax1", "01", kTail.c_str(), false, 1},
      {"an absent guard is created", "Fax1", "Fax1", "", kTail.c_str(), false, 1},
      {"a tail without '!' names the printer whole", "Fax1", "Fax1", "", "Fax1", false, 1},
      {"a printer name with separators uses its stem", "Office/Fax:2", "Office_Fax_2", "",
       "Office/Fax:2!x", false, 1},
      {"a job file held open counts as missing", "Fax1", "Fax1", "", kTail.c_str(), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the root, including what SetUp and the case before left, so that pages and guard
    // values counted below belong to this case.
    for (const fs::directory_entry& entry : fs::directory_iterator(root_.path())) {
      fs::remove_all(entry.path());
    }
    mctest::AddPrinter(root_.path(), c.printer, "records");
    WriteJob(mctest::Job{}.Bytes(), c.stem);
    const std::string key = std::string("HKCU\\SoftWare\\ORVEL\\") + c.printer;
    if (*c.guard != '\0') {
      ASSERT_TRUE(mctest::SetBinaryValue("DoingCP", c.guard, key));
    }
    EXPECT_EQ(Value("DoingCP", key), c.guard);
    plat::HANDLE held = plat::INVALID_HANDLE_VALUE;
    if (c.job_held_open) {
      const std::string path = (AppData() / (std::string(c.stem) + "-FAX_INFO.dat")).string();
      // Share mode 0 denies other opens for as long as the handle lives, so it is closed only
      // after the run has been checked.
      held = plat::CreateFileA(path.c_str(), plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING,
                               plat::FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, plat::INVALID_HANDLE_VALUE);
    }
    ExpectSilentSuccess(RunProgram("makecover", {c.tail}));
    EXPECT_EQ(Value("DoingCP", key), "00");
    EXPECT_EQ(Temp(".tmp1").size(), c.pages);
    if (held != plat::INVALID_HANDLE_VALUE) plat::CloseHandle(held);
  }
}

TEST_F(MakecoverTest, ARunUnderWayForThePrinterRefusesTheNext) {
  WriteJob(mctest::Job{}.Bytes());
  SetValue("DoingCP", "01");
  SetValue("CurrentCoverPageFilesName", "41424300");
  // This process plays the run under way: it holds the printer's lock.
  plat::HANDLE lock =
      plat::CreateMutexA(nullptr, plat::FALSE, mc::GuardLockName("SoftWare\\ORVEL\\Fax1").c_str());
  ASSERT_NE(lock, nullptr);
  // The mutex was created unowned; this wait with no timeout takes it at once or fails the test.
  ASSERT_EQ(plat::WaitForSingleObject(lock, 0), plat::WAIT_OBJECT_0);
  ExpectSilentSuccess(Run());
  // All as set before the run: the refused run neither freed the guard nor cleared the name, which
  // belong to the lock's holder.
  EXPECT_EQ(Value("DoingCP"), "01");
  EXPECT_EQ(Value("CurrentCoverPageFilesName"), "41424300");
  EXPECT_TRUE(Temp(".tmp").empty());
  plat::ReleaseMutex(lock);
  plat::CloseHandle(lock);
}

TEST_F(MakecoverTest, SimultaneousRunsForOnePrinterNeverOverlap) {
  WriteJob(mctest::Job{}.Bytes());
  // Path and environment are built before the forks, leaving the child little to do before its
  // exec.
  const std::string program = (mctest::BinDir() / "makecover").string();
  std::vector<std::string> storage;
  const std::vector<char*> envp = mctest::run_detail::Envp({}, &storage);
  std::vector<pid_t> runs;
  for (int i = 0; i < 20; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null_fd = ::open("/dev/null", O_RDWR);
      ::dup2(null_fd, 1);
      ::dup2(null_fd, 2);
      ::execle(program.c_str(), program.c_str(), kTail.c_str(), static_cast<char*>(nullptr),
               envp.data());
      ::_exit(127);
    }
    // Only the parent gets here: the child has become the program or left with 127, which the
    // status check below reports as a failure.
    runs.push_back(pid);
  }
  for (const pid_t pid : runs) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Each printing run's page lies between its name's creation and its page's rename; one run's
  // span must end before the next one's begins.
  struct Span {
    fs::file_time_type begin, end;
  };
  std::vector<Span> spans;
  // Refused runs leave no name file, so there may be fewer spans than the 20 runs.
  for (const fs::path& name : Temp(".tmp")) {
    const fs::path page = name.string() + "1";
    ASSERT_TRUE(fs::exists(page)) << page;
    spans.push_back({fs::last_write_time(name), fs::last_write_time(page)});
  }
  // Without at least one printed page the overlap check would pass with nothing compared.
  ASSERT_FALSE(spans.empty());
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.begin < b.begin; });
  // With the spans sorted by begin, comparing neighbours is enough. Equal times pass, since one
  // run may start in the same clock tick in which another ended.
  for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_GE(spans[i].begin, spans[i - 1].end);
  EXPECT_EQ(Value("DoingCP"), "00");
  EXPECT_EQ(Value("CurrentCoverPageFilesName"), kZeroName);
  EXPECT_EQ(RunProgram("makecover-reg", {"check"}).exit_code, 0);
}

}  // namespace
