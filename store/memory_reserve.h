// Memory held back for the registry writes that end a stage of a run: the page name cleared, the
// guard given back. Under memory pressure (an address-space limit, a full machine) such a write
// can fail for want of a few allocations after the page has taken what there was; losing it would
// leave a page name published, or the guard set, after the run. So a run takes this reserve before
// it takes its guard, and a write that fails is tried once more after the reserve has been given
// back.
//
// The block is taken with plat::malloc, the allocator the registry's own allocations share, and
// never touched: it costs address space, not memory in use. Given back, it is free room in that
// allocator (or, for a block the allocator mapped on its own, address space given back to the
// system), which the retried write's allocations take before they would ask the system for more.
#ifndef MAKECOVER_STORE_MEMORY_RESERVE_H_
#define MAKECOVER_STORE_MEMORY_RESERVE_H_

#include <cstddef>

#include "platform/platform.h"

namespace mc {

class MemoryReserve {
 public:
  // Enough for one value's write through the registry's own allocations, several times over.
  static constexpr std::size_t kSize = 256 * 1024;

  MemoryReserve() : block_(plat::malloc(kSize)) {}
  ~MemoryReserve() { GiveBack(); }
  MemoryReserve(const MemoryReserve&) = delete;
  MemoryReserve& operator=(const MemoryReserve&) = delete;

  // Whether the reserve is still held (false when it could not be had, or has been given back).
  bool held() const { return block_ != nullptr; }

  void GiveBack() {
    plat::free(block_);
    block_ = nullptr;
  }

 private:
  void* block_;
};

// Runs `write` (a callable that yields whether the value was stored); when it fails, gives the
// reserve back (when one is given and still held) and runs it once more. Whether the value was
// stored in the end.
template <class Write>
bool WriteRetried(MemoryReserve* reserve, Write write) {
  if (write()) return true;
  if (reserve != nullptr) reserve->GiveBack();
  return write();
}

}  // namespace mc

#endif  // MAKECOVER_STORE_MEMORY_RESERVE_H_
