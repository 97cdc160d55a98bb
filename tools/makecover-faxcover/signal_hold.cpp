/*
 * Blocks the signals for the calling thread and lets a run poll for one that waits; the mask saved
 * at the start both ends the hold and tells which signals were already blocked before it.
 */
#include "tools/makecover-faxcover/signal_hold.h"

#include <pthread.h>

#include <initializer_list>

namespace mc::tools {

SignalHold::SignalHold() {
  sigemptyset(&held_);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2}) {
    sigaddset(&held_, signal);
  }
  pthread_sigmask(SIG_BLOCK, &held_, &old_);
}

SignalHold::~SignalHold() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

bool SignalHold::Stopping() const {
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) return false;
  for (int signal = 1; signal < NSIG; ++signal) {
    // A signal the caller had blocked already does not count: the old mask would not let it
    // through either.
    if (sigismember(&held_, signal) == 1 && sigismember(&old_, signal) != 1 &&
        sigismember(&pending, signal) == 1) {
      return true;
    }
  }
  return false;
}

}  // namespace mc::tools
