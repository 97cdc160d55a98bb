// Reading outside files through the platform: a whole file of bounded size, or the size of an
// open file and bytes read from it at a position.
#ifndef MAKECOVER_STORE_WHOLE_FILE_H_
#define MAKECOVER_STORE_WHOLE_FILE_H_

#include <optional>

#include "platform/platform.h"
#include "store/heap_block.h"
#include "store/unique_handle.h"

namespace mc {

// Opens `path` for reading with no sharing (a file another process holds open, such as one
// makecover-job is writing, does not open): an invalid handle when it cannot be opened (missing,
// a folder, not readable, held open by another process).
FileHandle OpenFileToRead(const char* path);

// The size of the open file when it is at most `max_bytes` (checked before any memory is taken or
// any byte is read); nothing when it cannot be had or is larger.
std::optional<plat::DWORD> BoundedFileSize(plat::HANDLE file, plat::DWORD max_bytes);

// Reads exactly `size` bytes at the file position into `block`; false when a read fails or
// delivers nothing before the end (a file that shrank).
bool ReadExactly(plat::HANDLE file, std::uint8_t* block, plat::DWORD size);

// The file's bytes in a zeroed block of exactly its size, with that size in `size`; an empty
// file gives a (non-null) block and size 0. Null, with `size` 0, when the file cannot be opened,
// when its size cannot be had or is above `max_bytes` (the most its purpose allows), when no
// memory can be had, or when a read fails or ends early: a partly read file is never handed on.
HeapBlock LoadWholeFile(const char* path, plat::DWORD max_bytes, plat::DWORD* size);

}  // namespace mc

#endif  // MAKECOVER_STORE_WHOLE_FILE_H_
