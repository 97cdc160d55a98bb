#include "app/run_guard.h"

#include "store/registry_values.h"

namespace mc {

RunGuard::~RunGuard() { Release(false); }

bool RunGuard::Take() {
  lock_ = CreateGuardLock(program_key_);
  if (lock_ != nullptr) {
    const plat::DWORD wait = plat::WaitForSingleObject(lock_, 0);
    if (wait == plat::WAIT_TIMEOUT) {
      Release();
      return false;  // another run for this printer is under way
    }
    // A mutex whose owner died without releasing it (WAIT_ABANDONED) is ours now as well.
    lock_held_ = wait == plat::WAIT_OBJECT_0 || wait == plat::WAIT_ABANDONED;
  }

  guard_byte_ = ReadBinaryValue(plat::HKEY_CURRENT_USER, program_key_, kDoingCP, 1);
  if (!guard_byte_) {
    Release();
    return false;
  }
  if (guard_byte_[0] != 0 && !lock_held_) {
    Release();
    return false;  // without the lock the registry value alone decides
  }
  guard_byte_[0] = 1;
  if (!WriteBinaryValue(plat::HKEY_CURRENT_USER, program_key_, kDoingCP, guard_byte_.get(), 1)) {
    // A guard that cannot be set keeps no other run out, and a key that takes no value takes
    // no page name either: none of this run's pages could reach the driver.
    Release();
    return false;
  }
  taken_ = true;
  return true;
}

void RunGuard::Release(bool name_cleared) {
  if (taken_ && name_cleared) {
    // Should this write fail even when tried again, the byte stays at 1 only until the next run
    // for the printer: it finds the lock free and takes the guard over.
    guard_byte_[0] = 0;
    const bool released = WriteRetried(reserve_, [this] {
      return WriteBinaryValue(plat::HKEY_CURRENT_USER, program_key_, kDoingCP, guard_byte_.get(),
                              1);
    });
    if (!released) {
      plat::OutputDebugStringA(
          "makecover: the run guard cannot be given back: the next run takes it over\n");
    }
  } else if (taken_) {
    plat::OutputDebugStringA(
        "makecover: the page name cannot be cleared: the run guard stays set for the next run "
        "to take over\n");
  }
  taken_ = false;
  if (lock_ != nullptr) {
    if (lock_held_) plat::ReleaseMutex(lock_);
    plat::CloseHandle(lock_);
    lock_ = nullptr;
    lock_held_ = false;
  }
}

}  // namespace mc
