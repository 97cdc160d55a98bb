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

// Holds SIGTERM, SIGINT and SIGHUP back while it lives (they are delivered when it goes): for
// making a file and naming it in one step, so that no signal falls between the two.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_REMOVED_ON_SIGNAL_H_
