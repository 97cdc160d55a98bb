// A built program started in the background (in a process group of its own, stdin, stdout and
// stderr on /dev/null), for tests that act while it runs: kill it in the middle of its work, or
// start many at once. Whatever is still running when the object goes is killed and reaped.
#ifndef MAKECOVER_TESTS_SUPPORT_RUNNING_PROGRAM_H_
#define MAKECOVER_TESTS_SUPPORT_RUNNING_PROGRAM_H_

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace mctest {

class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& args,
                 const RunOptions& options = {}) {
    const std::string path = (BinDir() / program).string();
    std::vector<char*> argv = run_detail::Argv(path, args);
    std::vector<std::string> environment;
    std::vector<char*> envp = run_detail::Envp(options.environment, &environment);
    const run_detail::Fd null_fd(::open("/dev/null", O_RDWR | O_CLOEXEC));
    pid_ = ::fork();
    if (pid_ == 0) {
      run_detail::PrepareChild(options, null_fd.get(), null_fd.get());
      ::execve(path.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    if (pid_ > 0) ::setpgid(pid_, pid_);
  }
  ~RunningProgram() {
    if (pid_ > 0 && !reaped_) Kill();
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return pid_ > 0; }

  // Kills its process group with SIGKILL and reaps it.
  ProgramResult Kill() {
    run_detail::KillGroup(pid_);
    return Reaped();
  }

  // Sends `signal_number` to the program alone (not its group) and waits for its end as Wait.
  ProgramResult Signal(int signal_number) {
    ::kill(pid_, signal_number);
    return Wait();
  }

  // Waits for its end (killing it at `timeout`, which fails the test) and reaps it.
  ProgramResult Wait(std::chrono::milliseconds timeout = kDefaultRunTimeout) {
    ProgramResult result;
    if (!run_detail::WaitForEnd(pid_, timeout)) {
      run_detail::KillGroup(pid_);
      result.timed_out = true;
      ADD_FAILURE() << "a program did not end within " << timeout.count()
                    << " ms; its process group was killed";
    }
    const ProgramResult ended = Reaped();
    result.exit_code = ended.exit_code;
    result.term_signal = ended.term_signal;
    return result;
  }

 private:
  ProgramResult Reaped() {
    ProgramResult result;
    if (pid_ > 0 && !reaped_) run_detail::Reap(pid_, &result);
    reaped_ = true;
    return result;
  }

  pid_t pid_ = -1;
  bool reaped_ = false;
};

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_RUNNING_PROGRAM_H_
