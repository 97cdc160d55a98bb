#include "tests/support/running_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"

namespace mctest {

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args,
                               const RunOptions& options) {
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

RunningProgram::~RunningProgram() {
  if (pid_ > 0 && !reaped_) Kill();
}

bool RunningProgram::Running() const {
  if (pid_ <= 0 || reaped_) return false;
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

bool RunningProgram::WaitForStop(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (pid_ > 0 && !reaped_) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) !=
        0) {
      return false;
    }
    if (info.si_pid == pid_) return info.si_code == CLD_STOPPED;
    if (std::chrono::steady_clock::now() >= deadline) {
      ADD_FAILURE() << "a program did not stop itself within " << timeout.count() << " ms";
      return false;
    }
    ::usleep(2000);
  }
  return false;
}

ProgramResult RunningProgram::Kill() {
  run_detail::KillGroup(pid_);
  return Reaped();
}

ProgramResult RunningProgram::Signal(int signal_number) {
  ::kill(pid_, signal_number);
  return Wait();
}

ProgramResult RunningProgram::Wait(std::chrono::milliseconds timeout) {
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

ProgramResult RunningProgram::Reaped() {
  ProgramResult result;
  if (pid_ > 0 && !reaped_) run_detail::Reap(pid_, &result);
  reaped_ = true;
  return result;
}

}  // namespace mctest
