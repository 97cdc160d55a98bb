// Runs a built program with RunProgram for tests of hostile set-ups: killed if it is still running
// after a minute (a run that blocks then fails its test instead of hanging the suite), and run as
// an unprivileged user where a test makes a file read-only (file modes do not stop the root user).
#ifndef MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_
#define MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_

#include <pwd.h>
#include <unistd.h>

#include <chrono>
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
  RunOptions options;
  options.timeout = std::chrono::seconds(kLongestRunSeconds);
  options.switch_user = runner.switch_user;
  options.uid = runner.uid;
  options.gid = runner.gid;
  return RunProgram(program, args, options);
}

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_
