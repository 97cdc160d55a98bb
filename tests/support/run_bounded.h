// Runs a built program with RunProgram for tests of hostile set-ups: killed if it is still running
// after a minute (a run that blocks then fails its test instead of hanging the suite), and run as
// an unprivileged user where a test makes a file read-only (file modes do not stop the root user).
#ifndef MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_
#define MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_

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
  // What the program sees in its environment besides the current one (RunOptions::environment).
  std::vector<std::string> environment = {};

  static Runner Unprivileged();

  // Makes `folder` and everything in it this user's, so that only file modes decide.
  void Own(const std::filesystem::path& folder) const;
};

// Runs `program` as RunProgram does, within kLongestRunSeconds, as `runner`. Another user starts
// it from a copy of the program folder that any user can reach (the build folder itself may lie
// below folders only its owner may enter), made once per test program and removed at its end; a
// path given whole is kept.
ProgramResult RunBounded(const std::string& program, const std::vector<std::string>& args,
                         const Runner& runner = Runner());

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_RUN_BOUNDED_H_
