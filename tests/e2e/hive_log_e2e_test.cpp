// The registry hive between runs: the driver's program leaves its commits in the hive's log (no
// flush to the disk, no fold into the hive file), and whoever opens the hive next -- the next
// run, makecover-reg -- reads them from there; makecover-reg, the last to close, folds the log
// into the hive file. The hive, its log and its index stay the user's alone throughout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/job_file.h"
#include "tests/support/registry_tool.h"
#include "tests/support/run_bounded.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

constexpr char kTail[] = "Fax1!VZ 5220DX (FAX) Driver";
constexpr char kHive[] = "registry.sqlite3";
const std::string kLog = std::string(kHive) + "-wal";
const std::string kIndex = std::string(kHive) + "-shm";
const std::string kCleared(520, '0');  // CurrentCoverPageFilesName after a run: 260 zero bytes

std::size_t SizeOf(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<std::size_t>(size);
}

// What makecover-reg reads of the printer's key in a copy of the hive file alone (no log and no
// index beside it): the listing, or "" when the key is not in the file.
std::string HiveFileAlone(const fs::path& root, const std::string& copy) {
  const fs::path alone = root / copy;
  fs::create_directories(alone);
  fs::copy_file(root / kHive, alone / kHive);
  mctest::Runner runner;
  runner.environment = {"MAKECOVER_ROOT=" + alone.string()};
  const mctest::ProgramResult r =
      mctest::RunBounded("makecover-reg", {"query", mctest::kFax1Key}, runner);
  return r.exit_code == 0 ? r.out : "";
}

void ExpectPrivate(const fs::path& root, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    struct stat info {};
    ASSERT_EQ(::lstat((root / file).c_str(), &info), 0) << file;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << file;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
}

void RunTheProgram() {
  const mctest::ProgramResult r = mctest::RunProgram("makecover", {kTail});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(HiveLog, RunsLeaveTheirCommitsInTheLogAndEveryLaterReaderSeesThem) {
  mctest::TempRoot root;
  mctest::AddPrinter(root.path(), "Fax1", "records");
  const mctest::ProgramResult job = mctest::RunProgram(
      "makecover-job", {"write", "--printer", "Fax1", "--receiver", "Ada Lovelace=+44 20 1"});
  ASSERT_EQ(job.exit_code, 0) << job.err;

  // The first run makes the key and its values; they are in the log only, not in the hive file.
  RunTheProgram();
  const std::size_t first_log = SizeOf(root / kLog);
  EXPECT_GT(first_log, 32u) << "the log holds no commit";  // more than the log's header
  ExpectPrivate(root.path(), {kHive, kLog, kIndex});
  EXPECT_EQ(HiveFileAlone(root.path(), "alone1"), "");

  // The second run opens the hive with the first run's log beside it: it finds the guard free
  // (DoingCP 0, read from the log), prints its page and appends its own commits.
  RunTheProgram();
  EXPECT_GT(SizeOf(root / kLog), first_log);
  EXPECT_EQ(mctest::FilesEndingWith(root / "Temp", ".tmp1").size(), 2u);
  EXPECT_EQ(HiveFileAlone(root.path(), "alone2"), "");

  // makecover-reg reads the runs' values through the log, and, the hive's last connection, folds
  // the log into the hive file as it closes: the file alone holds them now.
  EXPECT_EQ(mctest::QueryValue("DoingCP"), "00");
  EXPECT_EQ(mctest::QueryValue("CurrentCoverPageFilesName"), kCleared);
  EXPECT_FALSE(fs::exists(root / kLog));
  const std::string alone = HiveFileAlone(root.path(), "alone3");
  EXPECT_NE(alone.find("DoingCP    REG_BINARY    00"), std::string::npos) << alone;

  // A person's change is in the hive file when makecover-reg returns, and a run after it reads
  // it and leaves the guard free again.
  ASSERT_TRUE(mctest::SetBinaryValue("DoingCP", "01"));
  EXPECT_FALSE(fs::exists(root / kLog));
  EXPECT_NE(HiveFileAlone(root.path(), "alone4").find("DoingCP    REG_BINARY    01"),
            std::string::npos);
  RunTheProgram();  // no run holds the lock: a 1 left by a dead run is taken over
  EXPECT_EQ(mctest::FilesEndingWith(root / "Temp", ".tmp1").size(), 3u);
  EXPECT_GT(SizeOf(root / kLog), 32u);
  ExpectPrivate(root.path(), {kHive, kLog, kIndex});
  EXPECT_EQ(mctest::QueryValue("DoingCP"), "00");
}

}  // namespace
