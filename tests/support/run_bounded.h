// Runs a built program with RunProgram for tests of hostile set-ups: killed if it is still running
// after a minute (a run that blocks then fails its test instead of hanging the suite), and run as
// an unprivileged user where a test makes a file read-only (file modes do not stop the root user).
#ifndef MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_
#define MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_

#include <pwd.h>
#include <stdlib.h>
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

// A copy of the build's program folder that any user can reach (the build folder itself may lie
// below folders only its owner may enter), made once per test program and removed at its end.
class ReachablePrograms {
 public:
  ReachablePrograms() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "makecover-bin-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::filesystem::permissions(
        path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                   std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                   std::filesystem::perms::others_exec);
    for (const auto& entry : std::filesystem::directory_iterator(BinDir())) {
      if (entry.is_regular_file()) {
        std::filesystem::copy_file(entry.path(), path_ / entry.path().filename());
      }
    }
  }
  ~ReachablePrograms() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ReachablePrograms(const ReachablePrograms&) = delete;
  ReachablePrograms& operator=(const ReachablePrograms&) = delete;

  static const std::filesystem::path& Folder() {
    static const ReachablePrograms programs;
    return programs.path_;
  }

 private:
  std::filesystem::path path_;
};

inline ProgramResult RunBounded(const std::string& program, const std::vector<std::string>& args,
                                const Runner& runner = Runner()) {
  // Another user starts the program from the copy it can reach; a path given whole is kept.
  const std::string path = runner.switch_user && !std::filesystem::path(program).is_absolute()
                               ? (ReachablePrograms::Folder() / program).string()
                               : program;
  RunOptions options;
  options.timeout = std::chrono::seconds(kLongestRunSeconds);
  options.switch_user = runner.switch_user;
  options.uid = runner.uid;
  options.gid = runner.gid;
  return RunProgram(path, args, options);
}

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_
