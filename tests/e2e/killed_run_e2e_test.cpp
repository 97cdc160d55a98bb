// A process killed (SIGKILL) in the middle of its work loses nothing it committed to the registry
// hive, and leaves the hive whole: a writer that says which values it has committed, and the built
// program in the middle of a job of 100 pages.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/advapi32/registry.h"
#include "platform/posix/advapi32/registry_admin.h"
#include "tests/support/child_process.h"
#include "tests/support/job_file.h"
#include "tests/support/numbered_name.h"
#include "tests/support/registry_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
namespace px = plat::posix;
using plat::BYTE;
using plat::DWORD;

constexpr auto kPatience = std::chrono::seconds(30);

void ExpectHiveWhole() {
  std::string problem;
  EXPECT_TRUE(px::RegistryIntegrityOk(&problem)) << problem;
  const mctest::ProgramResult check = mctest::RunProgram("makecover-reg", {"check"});
  EXPECT_EQ(check.exit_code, 0) << check.err;
}

std::string ValueName(int n) { return mctest::NumberedName("V", n); }

// Child: commits V0, V1, ... (each holding its number) and writes one byte to `ack` after each
// commit, until it is killed. Never returns.
[[noreturn]] void CommitUntilKilled(int ack) {
  plat::HKEY key = nullptr;
  if (px::RegCreateKeyA(plat::HKEY_CURRENT_USER, "SoftWare\\ORVEL\\Fax1", &key) != 0) _exit(2);
  for (int n = 0;; ++n) {
    const auto data = static_cast<DWORD>(n);
    if (px::RegSetValueExA(key, ValueName(n).c_str(), 0, plat::REG_DWORD,
                           reinterpret_cast<const BYTE*>(&data), sizeof data) != 0) {
      _exit(3);
    }
    const char byte = 1;
    if (::write(ack, &byte, 1) != 1) _exit(4);
  }
}

TEST(KilledRun, WriterKilledAfterCommitsKeepsEveryOne) {
  mctest::TempRoot root;
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();  // before this process opens the hive: the child has its own
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_fds[0]);
    CommitUntilKilled(pipe_fds[1]);
  }
  ::close(pipe_fds[1]);
  int acknowledged = 0;
  char byte = 0;
  while (acknowledged < 200 && ::read(pipe_fds[0], &byte, 1) == 1) ++acknowledged;
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(pipe_fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
  ASSERT_EQ(acknowledged, 200);

  ExpectHiveWhole();
  plat::HKEY key = nullptr;
  ASSERT_EQ(px::RegOpenKeyA(plat::HKEY_CURRENT_USER, "SoftWare\\ORVEL\\Fax1", &key), 0);
  for (int n = 0; n < acknowledged; ++n) {
    DWORD data = 0;
    DWORD size = sizeof data;
    ASSERT_EQ(px::RegQueryValueExA(key, ValueName(n).c_str(), nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(&data), &size),
              0)
        << ValueName(n) << " was committed before the kill";
    EXPECT_EQ(data, static_cast<DWORD>(n));
  }
  px::RegCloseKey(key);
}

// The pages spooled under their names (CP_XXXX.tmp1), not the hidden files beside them.
std::size_t PagesIn(const fs::path& temp) {
  const std::vector<fs::path> files = mctest::FilesEndingWith(temp, ".tmp1");
  return static_cast<std::size_t>(std::count_if(files.begin(), files.end(), [](const fs::path& f) {
    return f.filename().string().rfind("CP_", 0) == 0;
  }));
}

TEST(KilledRun, ProgramKilledInTheMiddleOfAJobLeavesTheHiveWhole) {
  mctest::TempRoot root;
  mctest::AddPrinter(root.path(), "Fax1", "records");
  std::vector<std::string> job = {"write", "--printer", "Fax1", "--receivers",
                                  "--page-per-receiver"};
  for (int n = 1; n <= 100; ++n) {
    job.insert(job.end(), {"--receiver", "Receiver " + std::to_string(n) + "=+1 555 01"});
  }
  const mctest::ProgramResult written = mctest::RunProgram("makecover-job", job);
  ASSERT_EQ(written.exit_code, 0) << written.err;

  std::string program = (mctest::BinDir() / "makecover").string();
  std::string printer = "Fax1!VZ 5220DX (FAX) Driver";
  char* argv[] = {program.data(), printer.data(), nullptr};
  pid_t pid = 0;
  std::vector<std::string> storage;
  const std::vector<char*> envp = mctest::run_detail::Envp({}, &storage);
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  // Killed once some pages are out and well before the last.
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (PagesIn(root / "Temp") < 10 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself, status " << status;
  const std::size_t pages = PagesIn(root / "Temp");
  ASSERT_GE(pages, 10u);
  ASSERT_LT(pages, 100u);

  ExpectHiveWhole();
  // The guard it took (committed before the first page) is still held, and the published name
  // is either cleared or names the page file it had made.
  EXPECT_EQ(mctest::QueryValue("DoingCP"), "01");
  const std::string published = mctest::QueryValue("CurrentCoverPageFilesName");
  ASSERT_FALSE(published.empty());
  std::string name;
  for (std::size_t at = 0; at + 1 < published.size(); at += 2) {
    const char c = static_cast<char>(std::stoi(published.substr(at, 2), nullptr, 16));
    if (c == '\0') break;
    name += c;
  }
  if (!name.empty()) {
    const std::string file = name.substr(name.find_last_of("\\/") + 1);
    EXPECT_TRUE(fs::exists(root / "Temp" / file)) << name;
  }

  // The next run reads the dead run's commits from the hive's log: it finds DoingCP 1 with the
  // lock free, takes the guard over, prints its one page and frees the guard.
  const mctest::ProgramResult next_job = mctest::RunProgram(
      "makecover-job", {"write", "--printer", "Fax1", "--receiver", "Receiver 1=+1 555 01"});
  ASSERT_EQ(next_job.exit_code, 0) << next_job.err;
  const mctest::ProgramResult next = mctest::RunProgram("makecover", {printer});
  EXPECT_EQ(next.exit_code, 0);
  EXPECT_EQ(next.out + next.err, "");
  EXPECT_EQ(PagesIn(root / "Temp"), pages + 1);
  EXPECT_EQ(mctest::QueryValue("DoingCP"), "00");
  EXPECT_EQ(mctest::QueryValue("CurrentCoverPageFilesName"), std::string(520, '0'));
  ExpectHiveWhole();
}

}  // namespace
