// The per-printer run guard.
//
// The driver sees the guard as the one-byte value DoingCP under the printer's key: 1 while a
// run for that printer is under way, 0 (or absent) when none is. Two things are added to that
// value, which keeps its meaning:
//  - Test and set are one step: a run first takes an OS lock named after the key and the user
//    (guard_lock_name.h; a named mutex on Windows, an flock-ed file in the emulation) and holds
//    it until its end. A second run that cannot take the lock is refused at once, touching nothing.
//  - A run that holds the lock and still finds DoingCP at 1 knows the run that set it died (the
//    lock dies with its process) and takes the guard over instead of refusing every later job.
// When the lock cannot be made at all, the registry value alone decides, as it always did.
#ifndef MAKECOVER_APP_RUN_GUARD_H_
#define MAKECOVER_APP_RUN_GUARD_H_

#include "app/guard_lock_name.h"
#include "platform/platform.h"
#include "store/heap_block.h"

namespace mc {

class RunGuard {
 public:
  // The guard of the printer key `program_key` (the run's, which outlives the guard).
  explicit RunGuard(const char* program_key) : program_key_(program_key) {}
  ~RunGuard();
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

  // Tests and takes the guard: true when this run may go on, with
  // DoingCP set to 1. False when another run holds it, when its byte cannot be read, or when
  // DoingCP cannot be set to 1; then nothing has been written.
  bool Take();

  // Sets DoingCP back to 0 (only after a successful Take) and gives up the lock.
  void Release();

 private:
  const char* program_key_;
  plat::HANDLE lock_ = nullptr;
  bool lock_held_ = false;
  bool taken_ = false;
  HeapBlock guard_byte_;  // kept for the whole run
};

}  // namespace mc

#endif  // MAKECOVER_APP_RUN_GUARD_H_
