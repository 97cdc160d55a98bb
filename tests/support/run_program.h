// Runs a built program the way the driver or a person would and captures what it printed.
#ifndef MAKECOVER_TESTS_SUPPORT_RUN_PROGRAM_H_
#define MAKECOVER_TESTS_SUPPORT_RUN_PROGRAM_H_

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mctest {

struct ProgramResult {
  int exit_code = -1;  // -1 when it did not exit normally (a signal)
  std::string out;
  std::string err;
};

// The folder of the built programs (MAKECOVER_BIN, set by the test build).
inline std::filesystem::path BinDir() {
  const char* bin = std::getenv("MAKECOVER_BIN");
  return bin != nullptr ? bin : "";
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs BinDir()/program with `args`, stdin from /dev/null, in the current environment. A
// `file_size_limit` (bytes) becomes the program's RLIMIT_FSIZE, with SIGXFSZ at its default
// action, as a shell's `ulimit -f` leaves it.
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                rlim_t file_size_limit = RLIM_INFINITY) {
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
    if (file_size_limit != RLIM_INFINITY) {
      const rlimit limit{file_size_limit, file_size_limit};
      std::signal(SIGXFSZ, SIG_DFL);
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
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

#endif  // MAKECOVER_TESTS_SUPPORT_RUN_PROGRAM_H_
