// Runs a built program like RunProgram, with two additions for tests of hostile set-ups: the
// program is killed if it is still running after a minute (a run that blocks then fails its test
// instead of hanging the suite), and it can be run as an unprivileged user, for tests that make
// a file read-only (file modes do not stop the root user).
#ifndef MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_
#define MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace mctest {

constexpr unsigned kLongestRunSeconds = 60;

// The user that read-only files hold back: this one, or "nobody" when the tests run as root.
struct Runner {
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  bool switch_user = false;

  static Runner Unprivileged() {
    Runner runner;
    if (runner.uid != 0) return runner;
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) return runner;
    runner.uid = nobody->pw_uid;
    runner.gid = nobody->pw_gid;
    runner.switch_user = true;
    return runner;
  }

  // Makes `folder` and everything in it this user's, so that only file modes decide.
  void Own(const std::filesystem::path& folder) const {
    if (!switch_user) return;
    ::lchown(folder.c_str(), uid, gid);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      ::lchown(entry.path().c_str(), uid, gid);
    }
  }
};

inline ProgramResult RunBounded(const std::string& program, const std::vector<std::string>& args,
                                const Runner& runner = Runner()) {
  ProgramResult result;
  char out_name[] = "/tmp/makecover-out-XXXXXX";
  char err_name[] = "/tmp/makecover-err-XXXXXX";
  const int out_fd = ::mkstemp(out_name);
  const int err_fd = ::mkstemp(err_name);
  const std::string path = (BinDir() / program).string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null_fd = ::open("/dev/null", O_RDONLY);
    ::dup2(null_fd, 0);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    if (runner.switch_user &&
        (::setgroups(0, nullptr) != 0 || ::setgid(runner.gid) != 0 || ::setuid(runner.uid) != 0)) {
      ::_exit(126);
    }
    ::alarm(kLongestRunSeconds);  // kept across exec: SIGALRM ends a program that blocks
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  ::close(out_fd);
  ::close(err_fd);
  result.out = ReadWholeFile(out_name);
  result.err = ReadWholeFile(err_name);
  ::unlink(out_name);
  ::unlink(err_name);
  return result;
}

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_
