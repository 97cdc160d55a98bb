#include "tests/support/run_bounded.h"

#include <pwd.h>
#include <stdlib.h>

#include <chrono>
#include <system_error>

namespace mctest {
namespace {

// A copy of the build's program folder that any user can reach, made once and removed at the
// end of the test program.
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

}  // namespace

Runner Runner::Unprivileged() {
  Runner runner;
  if (runner.uid != 0) return runner;
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return runner;
  runner.uid = nobody->pw_uid;
  runner.gid = nobody->pw_gid;
  runner.switch_user = true;
  return runner;
}

void Runner::Own(const std::filesystem::path& folder) const {
  if (!switch_user) return;
  ::lchown(folder.c_str(), uid, gid);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    ::lchown(entry.path().c_str(), uid, gid);
  }
}

ProgramResult RunBounded(const std::string& program, const std::vector<std::string>& args,
                         const Runner& runner) {
  const std::string path = runner.switch_user && !std::filesystem::path(program).is_absolute()
                               ? (ReachablePrograms::Folder() / program).string()
                               : program;
  RunOptions options;
  options.timeout = std::chrono::seconds(kLongestRunSeconds);
  options.switch_user = runner.switch_user;
  options.uid = runner.uid;
  options.gid = runner.gid;
  options.environment = runner.environment;
  return RunProgram(path, args, options);
}

}  // namespace mctest
