#include "store/heap_block.h"

namespace mc {

HeapBlock AllocateZeroed(plat::DWORD bytes) {
  return HeapBlock(static_cast<std::uint8_t*>(
      plat::HeapAlloc(plat::GetProcessHeap(), plat::HEAP_ZERO_MEMORY, bytes)));
}

}  // namespace mc
