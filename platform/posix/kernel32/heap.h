// The process heap: GetProcessHeap, HeapAlloc and HeapFree over the C allocator.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_HEAP_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_HEAP_H_

#include "platform/platform.h"

namespace plat::posix {

// A fixed, non-null handle that only the heap calls accept.
HANDLE GetProcessHeap();

// A block of at least `bytes` bytes (all zero with HEAP_ZERO_MEMORY); 0 bytes gives a valid,
// distinct pointer. Null, with ERROR_NOT_ENOUGH_MEMORY, when no memory can be had (requests
// above PTRDIFF_MAX are refused without asking the allocator); null with ERROR_INVALID_HANDLE
// for a heap other than the process heap.
void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);

// Frees a block from HeapAlloc; freeing null succeeds.
BOOL HeapFree(HANDLE heap, DWORD flags, void* memory);

// The C runtime's allocator, which the program uses beside the process heap: std::malloc and
// std::free. (On Windows the build's C runtime provides them.)
void* malloc(SIZE_T bytes);
void free(void* block);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_HEAP_H_
