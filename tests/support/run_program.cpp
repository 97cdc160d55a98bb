#include "tests/support/run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"

namespace mctest {
namespace {

// A new file in /tmp that takes one stream of the program; removed when it goes.
class CaptureFile {
 public:
  CaptureFile() : fd_(::mkostemp(name_, O_CLOEXEC)) {}
  ~CaptureFile() {
    if (fd_.get() >= 0) ::unlink(name_);
  }
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;
  int fd() const { return fd_.get(); }
  std::string Text() const { return ReadWholeFile(name_); }

 private:
  char name_[32] = "/tmp/makecover-run-XXXXXX";
  run_detail::Fd fd_;
};

}  // namespace

std::filesystem::path BinDir() {
  const char* bin = std::getenv("MAKECOVER_BIN");
  return bin != nullptr ? bin : "";
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const RunOptions& options) {
  ProgramResult result;
  const CaptureFile out;
  const CaptureFile err;
  if (out.fd() < 0 || err.fd() < 0) {
    ADD_FAILURE() << "cannot make the files that capture the output of " << program;
    return result;
  }
  const std::string path = (BinDir() / program).string();
  std::vector<char*> argv = run_detail::Argv(path, args);
  std::vector<std::string> environment = {};
  std::vector<char*> envp = run_detail::Envp(options.environment, &environment);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "cannot start " << path << ": fork failed";
    return result;
  }
  if (pid == 0) {
    run_detail::PrepareChild(options, out.fd(), err.fd());
    ::execve(path.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // also here, so that the group exists whichever side runs first
  if (!run_detail::WaitForEnd(pid, options.timeout, options.resident_limit_kib, &result.ran_away)) {
    run_detail::KillGroup(pid);
    if (result.ran_away) {
      ADD_FAILURE() << path << " passed " << options.resident_limit_kib
                    << " KiB of resident memory; its process group was killed";
    } else {
      result.timed_out = true;
      ADD_FAILURE() << path << " did not end within " << options.timeout.count()
                    << " ms; its process group was killed";
    }
  }
  run_detail::Reap(pid, &result);
  result.out = out.Text();
  result.err = err.Text();
  return result;
}

}  // namespace mctest
