// Holds back the signals that end a process (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1,
// SIGUSR2) while the object lives, so that a run can never be ended between writing the
// receiver's data into its temporary folder and removing that folder again. A signal that arrives
// meanwhile waits; when the object goes the old signal mask comes back and the waiting signal
// acts as it would have (the process ends by it). A page takes well under a second, so the wait
// is short; SIGKILL and SIGSTOP, which nothing can hold back, still act at once.
#ifndef MAKECOVER_TOOLS_SIGNAL_HOLD_H_
#define MAKECOVER_TOOLS_SIGNAL_HOLD_H_

#include <signal.h>

namespace mc::tools {

class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

  // True when one of the held signals has arrived and waits: the run should stop its work.
  bool Stopping() const;

 private:
  sigset_t held_{};
  sigset_t old_{};
};

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_SIGNAL_HOLD_H_
