// The pieces of starting, watching and ending a child program that RunProgram and
// RunningProgram share.
#ifndef MAKECOVER_TESTS_SUPPORT_CHILD_PROCESS_H_
#define MAKECOVER_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace mctest::run_detail {

// A file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd();
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// In the child: its own process group, stdin from /dev/null, stdout and stderr to `out_fd` and
// `err_fd`. Settings that must take effect before the program starts belong here.
void PrepareChild(const RunOptions& options, int out_fd, int err_fd);

// The argument vector of execv: `path`, then `args`. Made before the fork.
std::vector<char*> Argv(const std::string& path, const std::vector<std::string>& args);

// The environment of execve: the current one with `changes` (see RunOptions::environment)
// applied. Made before the fork; the strings stay in `storage`.
std::vector<char*> Envp(const std::vector<std::string>& changes, std::vector<std::string>* storage);

// Waits until the child `pid` has ended, `timeout` has passed (false) or, with a resident limit,
// the child has passed it (false, *ran_away set). Does not reap it.
bool WaitForEnd(pid_t pid, std::chrono::milliseconds timeout, long resident_limit_kib = 0,
                bool* ran_away = nullptr);

// Kills the program's process group (or the program alone, should it have no group of its own).
void KillGroup(pid_t pid);

// Reaps the child `pid`: its exit code or signal and its peak resident memory into `result`.
void Reap(pid_t pid, ProgramResult* result);

}  // namespace mctest::run_detail

#endif  // MAKECOVER_TESTS_SUPPORT_CHILD_PROCESS_H_
