// Ownership of blocks taken from the process heap (HeapAlloc on GetProcessHeap()): released with
// HeapFree on the same heap when the owner goes.
#ifndef MAKECOVER_STORE_HEAP_BLOCK_H_
#define MAKECOVER_STORE_HEAP_BLOCK_H_

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace mc {

struct HeapFreeDeleter {
  void operator()(void* block) const { plat::HeapFree(plat::GetProcessHeap(), 0, block); }
};

using HeapBlock = std::unique_ptr<std::uint8_t[], HeapFreeDeleter>;

// `bytes` zero bytes from the process heap, or null when none can be had.
HeapBlock AllocateZeroed(plat::DWORD bytes);

}  // namespace mc

#endif  // MAKECOVER_STORE_HEAP_BLOCK_H_
