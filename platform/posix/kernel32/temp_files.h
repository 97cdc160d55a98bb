// GetTempPathA and GetTempFileNameA.
//
// The temporary folder is the current machine's (base/machine.h). A root's machine takes $TMPDIR
// when it is an absolute host path (starting with '/', without '\\') of at most
// kMaxTempFolderLength characters with its trailing '/'; else (unset, empty, relative, too long)
// <root>/Temp (made with mode 0700 when missing); a machine without either has none, and
// GetTempPathA fails with ERROR_PATH_NOT_FOUND. GetTempPathA gives it as a
// host path ending with '/'; names the core appends and hands back are mapped like every other
// path, so either separator works after it.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_TEMP_FILES_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_TEMP_FILES_H_

#include <cstddef>

#include "platform/platform.h"

namespace plat::posix {

// The longest $TMPDIR taken, with its separator: MAX_PATH - 14, the longest folder Windows lets
// GetTempFileNameA form names in, so that "CP_XXXX.tmp" and a page's "CP_XXXX.tmp1" fit MAX_PATH.
inline constexpr std::size_t kMaxTempFolderLength = MAX_PATH - 14;

// Win32 rules: the length copied (without the NUL) when it fits `buffer_length` with its NUL;
// else the buffer is left alone and the size needed (with the NUL) is returned. 0 and an error
// when the folder cannot be made.
DWORD GetTempPathA(DWORD buffer_length, LPSTR buffer);

// Win32 rules: `<path_name><prefix up to 3 chars><4 upper-case hex digits>.tmp` into
// `temp_file_name` (MAX_PATH bytes); a separator is put after `path_name` when it has none.
// unique != 0: only the name is formed, from the low 16 bits of `unique`, and `unique` is
// returned. unique == 0: numbers are tried in turn from a process-wide counter that starts at
// a time- and process-based value (0 is never used); each candidate is created empty with
// O_CREAT|O_EXCL|O_NOFOLLOW (mode 0600) and closed, a name that exists (a symbolic link too)
// makes the next number be tried, and the number used is returned. 0 with the error set on
// failure: ERROR_BUFFER_OVERFLOW when the name would not fit MAX_PATH, ERROR_PATH_NOT_FOUND
// when the folder does not exist, ERROR_FILE_EXISTS when every number is taken.
UINT GetTempFileNameA(LPCSTR path_name, LPCSTR prefix, UINT unique, LPSTR temp_file_name);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_TEMP_FILES_H_
