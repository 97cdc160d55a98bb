// Files that a process ended by SIGTERM, SIGINT or SIGHUP removes on its way out: the hidden
// parts of files still being written (safe_output.h), which no later run would know to remove.
//
// A RemovedOnSignal names one path for as long as it lives. The first one installs a handler for
// each of the three signals that the process does not ignore; the handler, async-signal-safe,
// unlinks every path named at that moment and then lets the signal end the process as it would
// have without a handler (its default action, with the same exit status). Up to kSlots paths are
// named at once; a path beyond that is not removed on a signal.
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_REMOVED_ON_SIGNAL_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_REMOVED_ON_SIGNAL_H_

#include <signal.h>

#include <span>

namespace plat::posix {

class RemovedOnSignal {
 public:
  static constexpr int kSlots = 16;

  // `path` stays valid and unchanged while this object lives.
  explicit RemovedOnSignal(const char* path);
  ~RemovedOnSignal() { Forget(); }
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  // The path is no longer removed on a signal (it was renamed, or is removed already).
  void Forget();

 private:
  int slot_ = -1;
};

// The signals RemovedOnSignal acts on.
inline constexpr int kRemovingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Holds signals back while it lives (by default those RemovedOnSignal acts on): a signal that
// arrives meanwhile waits, and when the object goes the old signal mask comes back and the waiting
// signal acts as it would have. For making a file and naming it in one step, so that no signal
// falls between the two, or for a run that must never end while private data lies on disk.
// SIGKILL and SIGSTOP, which nothing can hold back, still act at once.
class SignalsHeld {
 public:
  explicit SignalsHeld(std::span<const int> signals = kRemovingSignals);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

  // True when one of the held signals (one that was not blocked before) has arrived and waits:
  // the work under way should stop.
  bool Stopping() const;

 private:
  sigset_t held_{};
  sigset_t previous_{};
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_REMOVED_ON_SIGNAL_H_
