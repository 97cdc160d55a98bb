#include "platform/posix/kernel32/heap.h"

#include <cstdint>
#include <cstdlib>

#include "platform/posix/base/last_error.h"

namespace plat::posix {
namespace {
// Its address is the heap handle; nothing is stored in it.
const char kProcessHeap = 0;
}  // namespace

HANDLE GetProcessHeap() { return const_cast<char*>(&kProcessHeap); }

void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (heap != GetProcessHeap()) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (bytes > static_cast<SIZE_T>(PTRDIFF_MAX)) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const SIZE_T size = bytes == 0 ? 1 : bytes;
  void* memory = (flags & HEAP_ZERO_MEMORY) != 0 ? std::calloc(1, size) : std::malloc(size);
  if (memory == nullptr) SetError(ERROR_NOT_ENOUGH_MEMORY);
  return memory;
}

BOOL HeapFree(HANDLE heap, DWORD /*flags*/, void* memory) {
  if (heap != GetProcessHeap()) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::free(memory);
  return TRUE;
}

void* malloc(SIZE_T bytes) { return std::malloc(bytes); }

void free(void* block) { std::free(block); }

}  // namespace plat::posix
