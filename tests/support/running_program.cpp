#include "tests/support/running_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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
