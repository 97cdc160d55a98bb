// CreateFileA, GetFileSize, SetFilePointer, ReadFile and CloseHandle on host files.
//
// Sharing: Windows refuses an open that conflicts with the share mode of a handle already open.
// Here the share mode becomes an flock on the open file, taken without waiting:
//   share mode 0                              -> LOCK_EX (no other handle may hold the file)
//   FILE_SHARE_READ or FILE_SHARE_WRITE alone -> LOCK_SH (others that also share may join)
//   FILE_SHARE_READ | FILE_SHARE_WRITE        -> no lock
// A lock that is not free fails the open with ERROR_SHARING_VIOLATION. flock locks belong to
// the open, so two handles in one process exclude each other just as two processes do. The
// access a sharer asks for is not compared with the other's share mode (a coarser rule than
// Windows', which is enough for "held open without sharing").
//
// Only regular files open; a folder (or any other kind of file) gives ERROR_ACCESS_DENIED.
// New files get mode 0600. Descriptors are close-on-exec.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_FILES_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_FILES_H_

#include "platform/platform.h"

namespace plat::posix {

HANDLE CreateFileA(LPCSTR file_name, DWORD desired_access, DWORD share_mode,
                   void* security_attributes, DWORD creation_disposition,
                   DWORD flags_and_attributes, HANDLE template_file);

// The low 32 bits of the size; the high 32 bits go to `*size_high` when it is given. A bad
// handle gives INVALID_FILE_SIZE and ERROR_INVALID_HANDLE; a size whose low part happens to be
// INVALID_FILE_SIZE sets the last error to ERROR_SUCCESS so the two can be told apart.
DWORD GetFileSize(HANDLE file, DWORD* size_high);

// Moves the file position to `distance` bytes from the start (FILE_BEGIN; the high 32 bits from
// `*distance_high` when it is given) and returns its low 32 bits. Any other method, a negative
// position or a bad handle gives INVALID_SET_FILE_POINTER and the error; a position whose low
// part happens to be INVALID_SET_FILE_POINTER sets the last error to ERROR_SUCCESS.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distance_high, DWORD method);

// Synchronous read of up to `to_read` bytes at the file position; fewer only at the end of the
// file. At the end of the file it succeeds with 0 bytes read. `overlapped` must be null.
BOOL ReadFile(HANDLE file, void* buffer, DWORD to_read, DWORD* read, void* overlapped);

// Closes any handle of the posix backend's handle table (files, mutexes, ...).
BOOL CloseHandle(HANDLE object);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_FILES_H_
