// makecover-reg on a registry hive that cannot be used: it says in words which file is at fault
// and what is wrong with it, and reads a hive that may only be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_bounded.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using mctest::RunBounded;

// Puts a root's registry hive, or the log beside it, into a state makecover-reg cannot work with,
// and compares the tool's whole message. In the first test a table row picks a Set value, the
// switch builds that state in a new TempRoot, and RunBounded runs the tool with a Runner that may
// change its user or environment. The second test makes the hive read-only and expects reading to
// work without leaving a trace. Sound hives come from AddDoingCP, which names no root and so needs
// the test's TempRoot to exist already.
constexpr char kKey[] = "HKCU\\SoftWare\\ORVEL\\Fax1";

// Lets the tool itself create the hive, with one value in it. It passes no /f, so it suits a root
// that does not have the value yet. A failed ASSERT leaves only this helper, not the test that
// called it.
void AddDoingCP() {
  ASSERT_EQ(
      RunBounded("makecover-reg", {"add", kKey, "/v", "DoingCP", "/t", "REG_BINARY", "/d", "01"})
          .exit_code,
      0);
}

// A hive whose first page is sound and whose key table is not.
void DamagePages(const fs::path& hive) {
  // There must be a real hive first, as only part of it is overwritten.
  AddDoingCP();
  // Opening for both reading and writing keeps the existing content; opening for writing alone
  // would empty the file.
  std::fstream file(hive, std::ios::in | std::ios::out | std::ios::binary);
  // Bytes 4096 to 8191 are overwritten and the first 4096 stay. SQLite's file header is among
  // those, so the file still passes as a database and is reported as malformed, not as "not a
  // database".
  file.seekp(4096);
  file << std::string(4096, '\xff');
}

TEST(MakecoverRegHive, NamesTheFileAndWhatIsWrongWithIt) {
  // The ways to spoil a root. Each value has its own branch in the switch below, and a new one
  // needs both a branch and a row.
  enum class Set {
    kGarbage,
    kDamagedPages,
    kFolder,
    kFifo,
    kFifoLog,
    kLinkedHive,
    kLinkedLog,
    kReadOnly,
    kRootUnderFile
  };
  // One run and the three parts of its message that vary. For the damaged pages they join to
  // "makecover-reg: the registry hive <root>/registry.sqlite3 is damaged (malformed)".
  struct Case {
    Set set;
    std::vector<std::string> args;
    const char* subject;  // the message names it, then the file below the root, then says
    const char* file;
    const char* what;
  };
  constexpr char kHive[] = "the registry hive ";
  const Case cases[] = {
      {Set::kGarbage, {"query", kKey}, kHive, "registry.sqlite3", " is damaged (not a database)"},
      {Set::kGarbage, {"check"}, kHive, "registry.sqlite3", " is damaged (not a database)"},
      {Set::kDamagedPages, {"check"}, kHive, "registry.sqlite3", " is damaged (malformed)"},
      {Set::kFolder, {"add", kKey, "/f"}, kHive, "registry.sqlite3", " is a folder, not a file"},
      {Set::kFifo, {"query", kKey}, kHive, "registry.sqlite3", " is a FIFO, not a file"},
      {Set::kFifoLog,
       {"add", kKey, "/f"},
       "the file ",
       "registry.sqlite3-wal",
       " beside the registry hive is a FIFO, not a file"},
      // A link is not followed, even to a sound hive: the hive's files are the root's own.
      {Set::kLinkedHive,
       {"query", kKey},
       kHive,
       "registry.sqlite3",
       " is a symbolic link, not a file"},
      {Set::kLinkedLog,
       {"add", kKey, "/f"},
       "the file ",
       "registry.sqlite3-wal",
       " beside the registry hive is a symbolic link, not a file"},
      {Set::kReadOnly,
       {"add", kKey, "/v", "DoingCP", "/t", "REG_BINARY", "/d", "00", "/f"},
       kHive,
       "registry.sqlite3",
       " is read-only (permission denied)"},
      {Set::kRootUnderFile,
       {"query", kKey},
       "the registry folder ",
       "file/root",
       " cannot be made"},
  };
  for (const Case& c : cases) {
    mctest::TempRoot root;
    const fs::path path = root / "registry.sqlite3";
    // A plain Runner serves most rows; only the read-only and the root-under-file rows alter it.
    mctest::Runner runner;
    switch (c.set) {
      case Set::kGarbage:
        // The text has no SQLite header, so it is refused as no database at all.
        std::ofstream(path) << std::string(8192, 'x');
        break;
      case Set::kDamagedPages:
        DamagePages(path);
        break;
      case Set::kFolder:
        fs::create_directory(path);
        break;
      case Set::kFifo:
        // A plain open of a FIFO for reading waits until someone writes to it, so the tool has to
        // notice the file's type instead of hanging.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
      case Set::kFifoLog:
        // Here only the log's name is taken; the hive itself does not exist yet.
        ASSERT_EQ(::mkfifo((path.string() + "-wal").c_str(), 0600), 0);
        break;
      case Set::kLinkedHive:
        // The hive is made, moved away and linked back, so the link is the only thing wrong with
        // it.
        AddDoingCP();
        fs::rename(path, root / "elsewhere.sqlite3");
        fs::create_symlink(root / "elsewhere.sqlite3", path);
        break;
      case Set::kLinkedLog:
        AddDoingCP();
        std::ofstream(root / "elsewhere") << "x";
        fs::create_symlink(root / "elsewhere", path.string() + "-wal");
        break;
      case Set::kReadOnly:
        // The hive must be written before it loses its write permission. The superuser is not held
        // back by permission bits, hence the unprivileged runner: without it the add could succeed
        // when the tests run as root.
        AddDoingCP();
        fs::permissions(path, fs::perms::owner_read);
        runner = mctest::Runner::Unprivileged();
        runner.Own(root.path());
        break;
      case Set::kRootUnderFile:
        // A regular file stands where a parent folder is needed, so no folder can be made below
        // it. The runner's environment points the tool there instead of at the TempRoot.
        std::ofstream(root / "file") << "x";
        runner.environment = {"MAKECOVER_ROOT=" + (root / "file" / "root").string()};
        break;
    }
    const std::string expected =
        "makecover-reg: " + std::string(c.subject) + (root / c.file).string() + c.what + "\n";
    SCOPED_TRACE(expected);
    const mctest::ProgramResult r = RunBounded("makecover-reg", c.args, runner);
    EXPECT_EQ(r.exit_code, 1);
    // The whole text is compared, so an extra line, for instance from the database library, would
    // fail the test as well.
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(r.out, "");
  }
}

TEST(MakecoverRegHive, AHiveThatMayOnlyBeReadIsReadAndLeftAsItWas) {
  mctest::TempRoot root;
  const fs::path path = root / "registry.sqlite3";
  AddDoingCP();
  fs::permissions(path, fs::perms::owner_read);
  const mctest::Runner runner = mctest::Runner::Unprivileged();
  runner.Own(root.path());
  // The snapshot is taken after the set-up and before the first run under test, so any difference
  // later is the tool's doing.
  const std::string before = mctest::ReadWholeFile(path);

  const mctest::ProgramResult query = RunBounded("makecover-reg", {"query", kKey}, runner);
  EXPECT_EQ(query.exit_code, 0) << query.err;
  EXPECT_EQ(query.out,
            "\nHKEY_CURRENT_USER\\SoftWare\\ORVEL\\Fax1\n    DoingCP    REG_BINARY    01\n\n");
  // The check has to work without write access too, not just a query.
  const mctest::ProgramResult check = RunBounded("makecover-reg", {"check"}, runner);
  EXPECT_EQ(check.exit_code, 0) << check.err;
  EXPECT_EQ(check.out, "ok\n");

  EXPECT_EQ(mctest::ReadWholeFile(path), before);
  // Catches side files: SQLite can leave a -wal or -shm file next to a database. With a single
  // name expected, the unspecified order of the directory listing does not matter.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(root.path())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"registry.sqlite3"});  // nothing made beside it

  // Once it may be written again, it is.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  // Uses the same runner as the queries, which shows that only the file's permission stood in the
  // way. The /f is needed because DoingCP already has a value.
  EXPECT_EQ(RunBounded("makecover-reg",
                       {"add", kKey, "/v", "DoingCP", "/t", "REG_BINARY", "/d", "00", "/f"}, runner)
                .exit_code,
            0);
}

}  // namespace
