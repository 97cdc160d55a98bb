#include "platform/posix/base/removed_on_signal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace plat::posix {
namespace {

// The named paths. A signal handler can only reach process-wide state; lock-free atomics are
// safe to read in one.
std::atomic<const char*> named[RemovedOnSignal::kSlots];
static_assert(std::atomic<const char*>::is_always_lock_free);

void RemoveNamed(int signal_number) {
  for (std::atomic<const char*>& slot : named) {
    if (const char* path = slot.load()) ::unlink(path);
  }
  // The handler was reset to the default action as it ran (SA_RESETHAND): the signal, pending
  // until this returns, ends the process.
  ::raise(signal_number);
}

void InstallHandlers() {
  for (const int signal_number : kRemovingSignals) {
    struct sigaction old {};
    if (::sigaction(signal_number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveNamed;
    ::sigemptyset(&action.sa_mask);
    for (const int other : kRemovingSignals) ::sigaddset(&action.sa_mask, other);
    action.sa_flags = static_cast<int>(SA_RESETHAND);  // glibc spells the top bit unsigned
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const char* path) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  for (int i = 0; i < kSlots; ++i) {
    const char* empty = nullptr;
    if (named[i].compare_exchange_strong(empty, path)) {
      slot_ = i;
      return;
    }
  }
}

SignalsHeld::SignalsHeld(std::span<const int> signals) {
  ::sigemptyset(&held_);
  for (const int signal_number : signals) ::sigaddset(&held_, signal_number);
  ::sigprocmask(SIG_BLOCK, &held_, &previous_);
}

bool SignalsHeld::Stopping() const {
  sigset_t pending;
  ::sigemptyset(&pending);
  if (::sigpending(&pending) != 0) return false;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (::sigismember(&held_, signal_number) == 1 &&
        ::sigismember(&previous_, signal_number) != 1 &&
        ::sigismember(&pending, signal_number) == 1) {
      return true;
    }
  }
  return false;
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void RemovedOnSignal::Forget() {
  if (slot_ >= 0) named[slot_].store(nullptr);
  slot_ = -1;
}

}  // namespace plat::posix
