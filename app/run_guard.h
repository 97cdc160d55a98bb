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
//
// The key never shows no run under way while it may still hold a page name: a run that could not
// clear the name (its registry writes failing even when tried again) leaves DoingCP at 1, as a run
// that died does, and the next run for the printer takes the guard over and clears the name before
// anything else.
#ifndef MAKECOVER_APP_RUN_GUARD_H_
#define MAKECOVER_APP_RUN_GUARD_H_

#include "app/guard_lock_name.h"
#include "platform/platform.h"
#include "store/heap_block.h"
#include "store/memory_reserve.h"

namespace mc {

class RunGuard {
 public:
  // The guard of the printer key `program_key` (the run's, which outlives the guard). A failed
  // write of its release is tried once more after `reserve` (when given) has been given back.
  explicit RunGuard(const char* program_key, MemoryReserve* reserve = nullptr)
      : program_key_(program_key), reserve_(reserve) {}
  // A guard given up without Release (only while unwinding) cannot know whether the page name
  // was cleared: it keeps DoingCP at 1 for the next run to take over.
  ~RunGuard();
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

  // Tests and takes the guard: true when this run may go on, with
  // DoingCP set to 1. False when another run holds it, when its byte cannot be read, or when
  // DoingCP cannot be set to 1; then nothing has been written.
  bool Take();

  // Gives up the guard (only after a successful Take) and then the lock: DoingCP is set back to 0
  // when `name_cleared` (the page name is known to be all zeros), else left at 1 (see above).
  void Release(bool name_cleared = true);

 private:
  const char* program_key_;
  MemoryReserve* reserve_;
  plat::HANDLE lock_ = nullptr;
  bool lock_held_ = false;
  bool taken_ = false;
  HeapBlock guard_byte_;  // kept for the whole run
};

}  // namespace mc

#endif  // MAKECOVER_APP_RUN_GUARD_H_
