// The built programs meet files that are not what their names promise: FIFOs, devices, folders,
// links to them and files far larger than their purpose allows. Each run must end soon and stay
// small; makecover still exits 0 silently, frees its guard and prints nothing; the tools refuse
// with a message and exit code 1. The files are left as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/job_file.h"
#include "tests/support/registry_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

// A run that has not ended after this long hangs.
constexpr auto kHangTime = std::chrono::seconds(20);
// A run whose resident memory passes this is stopped at once rather than left to the OOM
// killer; a sound run stays far below even the peak that is asserted.
constexpr long kRunawayKib = 1024 * 1024;
constexpr long kPeakKib = 512 * 1024;

mctest::ProgramResult RunGuarded(const std::string& program, const std::vector<std::string>& args) {
  return mctest::RunProgram(program, args,
                            {.timeout = kHangTime, .resident_limit_kib = kRunawayKib});
}

void ExpectEndedSoonAndSmall(const mctest::ProgramResult& r) {
  EXPECT_FALSE(r.timed_out) << "still running after " << kHangTime.count() << " s";
  EXPECT_FALSE(r.ran_away) << "stopped above " << kRunawayKib << " KiB";
  EXPECT_LT(r.peak_kib, kPeakKib);
}

// What a path is, so that a run can be shown to have left it alone.
std::string Kind(const fs::path& path) {
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(path, ec);
  if (ec || !fs::exists(link)) return "absent";
  if (fs::is_symlink(link)) return "link to " + fs::read_symlink(path).string();
  if (fs::is_fifo(link)) return "fifo";
  if (fs::is_directory(link)) return "folder";
  if (fs::is_regular_file(link)) return "file of " + std::to_string(fs::file_size(path));
  return "other";
}

void MakeFifo(const fs::path& path) {
  fs::create_directories(path.parent_path());
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void MakeSparse(const fs::path& path, off_t size) {
  fs::create_directories(path.parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0) << path;
  EXPECT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

const off_t k4GiBLess1 = 0xFFFFFFFFLL;

std::vector<fs::path> Pages(const fs::path& root) {
  return mctest::FilesEndingWith(root / "Temp", ".tmp1");
}

TEST(UnusualFiles, MakecoverEndsAtOnceFreesItsGuardAndPrintsNothing) {
  struct Case {
    const char* what;
    const char* file;  // relative to the root; what the run must leave as it was
    std::function<void(const fs::path& root)> make;
    bool page;
  };
  const Case cases[] = {
      {"printers.ini a FIFO", "printers.ini",
       [](const fs::path& root) { MakeFifo(root / "printers.ini"); }, false},
      {"printers.ini a link to a FIFO", "printers.ini",
       [](const fs::path& root) {
         MakeFifo(root / "fifo");
         fs::create_symlink(root / "fifo", root / "printers.ini");
       },
       false},
      {"printers.ini a link to /dev/zero", "printers.ini",
       [](const fs::path& root) { fs::create_symlink("/dev/zero", root / "printers.ini"); }, false},
      {"printers.ini a folder", "printers.ini",
       [](const fs::path& root) { fs::create_directory(root / "printers.ini"); }, false},
      {"printers.ini above 1 MiB", "printers.ini",
       [](const fs::path& root) {
         mctest::AddPrinter(root, "Fax1", "records");
         std::ofstream(root / "printers.ini", std::ios::app) << std::string(1 << 20, ';');
       },
       false},
      {"printers.ini a link to a regular file", "printers.ini",
       [](const fs::path& root) {
         mctest::AddPrinter(root / "elsewhere", "Fax1", "records");
         fs::create_symlink(root / "elsewhere" / "printers.ini", root / "printers.ini");
       },
       true},
      {"the job file a FIFO", "AppData/Fax1-FAX_INFO.dat",
       [](const fs::path& root) {
         mctest::AddPrinter(root, "Fax1", "records");
         fs::remove(root / "AppData" / "Fax1-FAX_INFO.dat");
         MakeFifo(root / "AppData" / "Fax1-FAX_INFO.dat");
       },
       false},
      {"the job file 4 GiB - 1 bytes", "AppData/Fax1-FAX_INFO.dat",
       [](const fs::path& root) {
         mctest::AddPrinter(root, "Fax1", "records");
         MakeSparse(root / "AppData" / "Fax1-FAX_INFO.dat", k4GiBLess1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    fs::create_directories(root / "elsewhere");
    mctest::WriteBytes(root / "AppData" / "Fax1-FAX_INFO.dat", mctest::Job{}.Bytes());
    c.make(root.path());
    const std::string before = Kind(root / c.file);

    const mctest::ProgramResult r =
        RunGuarded("makecover", {"Fax1!VZ", "5220DX", "(FAX)", "Driver"});
    ExpectEndedSoonAndSmall(r);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(mctest::QueryValue("DoingCP"), "00");
    EXPECT_EQ(Pages(root.path()).size(), c.page ? 1u : 0u);
    EXPECT_EQ(Kind(root / c.file), before);
  }
}

TEST(UnusualFiles, MakecoverJobRefusesWithAMessage) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& root)> make;
    std::function<std::vector<std::string>(const fs::path& root)> args;
    std::string message;  // after "makecover-job: cannot read "; ROOT stands for the root
  };
  const auto show = [](const std::string& file) {
    return [file](const fs::path& root) {
      return std::vector<std::string>{"show", file[0] == '/' ? file : (root / file).string()};
    };
  };
  const auto write = [](const fs::path&) {
    return std::vector<std::string>{"write", "--printer", "Fax1"};
  };
  const auto nothing = [](const fs::path&) {};
  const Case cases[] = {
      {"write with system.ini a FIFO", [](const fs::path& root) { MakeFifo(root / "system.ini"); },
       write, "ROOT/system.ini: not a regular file"},
      {"show with system.ini a FIFO",
       [](const fs::path& root) {
         MakeFifo(root / "system.ini");
         mctest::WriteBytes(root / "job.dat", mctest::Job{}.Bytes());
       },
       show("job.dat"), "ROOT/system.ini: not a regular file"},
      {"show /dev/zero", nothing, show("/dev/zero"), "/dev/zero: not a regular file"},
      {"show a folder", [](const fs::path& root) { fs::create_directory(root / "folder"); },
       show("folder"), "ROOT/folder: not a regular file"},
      {"show a FIFO", [](const fs::path& root) { MakeFifo(root / "fifo"); }, show("fifo"),
       "ROOT/fifo: not a regular file"},
      {"show a file of 4 GiB - 1 bytes",
       [](const fs::path& root) { MakeSparse(root / "huge", k4GiBLess1); }, show("huge"),
       "ROOT/huge: larger than 38436863 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    c.make(root.path());
    std::string message = "makecover-job: cannot read " + c.message + "\n";
    if (const std::size_t at = message.find("ROOT"); at != std::string::npos) {
      message.replace(at, 4, root.path().string());
    }

    const mctest::ProgramResult r = RunGuarded("makecover-job", c.args(root.path()));
    ExpectEndedSoonAndSmall(r);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, message);
    EXPECT_FALSE(fs::exists(root / "AppData" / "Fax1-FAX_INFO.dat"));
  }
}

}  // namespace
