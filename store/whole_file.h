// Reading a data file the driver left, whole, while holding it open without sharing.
#ifndef MAKECOVER_STORE_WHOLE_FILE_H_
#define MAKECOVER_STORE_WHOLE_FILE_H_

#include "platform/platform.h"
#include "store/heap_block.h"

namespace mc {

// The file's bytes in a zeroed block of exactly its size, with that size in `size`; an empty
// file gives a (non-null) block and size 0. Null, with `size` 0, when the file cannot be opened
// (missing, a folder, not readable, held open by another process), when its size cannot be had
// or is above `max_bytes` (the most its purpose allows; checked before any memory is taken or
// any byte is read), when no memory can be had, or when a read fails or ends early (a file
// that shrank): a partly read file is never handed on.
HeapBlock LoadWholeFile(const char* path, plat::DWORD max_bytes, plat::DWORD* size);

}  // namespace mc

#endif  // MAKECOVER_STORE_WHOLE_FILE_H_
