// A built program started in the background (in a process group of its own, stdin, stdout and
// stderr on /dev/null), for tests that act while it runs: kill it in the middle of its work, or
// start many at once. Whatever is still running when the object goes is killed and reaped.
#ifndef MAKECOVER_TESTS_SUPPORT_RUNNING_PROGRAM_H_
#define MAKECOVER_TESTS_SUPPORT_RUNNING_PROGRAM_H_

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace mctest {

class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& args,
                 const RunOptions& options = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // True while it has not ended (it may be stopped); it is not reaped.
  bool Running() const;

  // Waits until it stops itself (SIGSTOP): true; false when it ends first (not reaped: Wait
  // gives its end) or has not stopped at `timeout` (which fails the test).
  bool WaitForStop(std::chrono::milliseconds timeout = kDefaultRunTimeout);

  // Kills its process group with SIGKILL and reaps it.
  ProgramResult Kill();

  // Sends `signal_number` to the program alone (not its group) and waits for its end as Wait.
  ProgramResult Signal(int signal_number);

  // Waits for its end (killing it at `timeout`, which fails the test) and reaps it.
  ProgramResult Wait(std::chrono::milliseconds timeout = kDefaultRunTimeout);

 private:
  ProgramResult Reaped();

  pid_t pid_ = -1;
  bool reaped_ = false;
};

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_RUNNING_PROGRAM_H_
