// Named mutexes (CreateMutexA, WaitForSingleObject, ReleaseMutex) made of flock locks on files
// under <root>/locks.
//
// A name becomes one file: letters, digits, '-' and '_' stay, every other byte becomes "%XX"
// (so distinct names never share a file, and names keep their letter case as Win32 object names
// do); a name whose file name would exceed 200 bytes keeps its first 180 and gets a hash of the
// whole name. The folder is made 0700, the file 0600 with O_NOFOLLOW; the file is never
// removed. The lock belongs to the handle's open file, so it is gone when the handle is
// closed or the process ends in any way: a killed holder frees the mutex. The owning thread
// may wait again (the mutex counts) and must release as often. A child forked without exec
// shares the open file, and with it a lock taken through it, until it exits (descriptors are
// closed on exec). An unnamed mutex is private to
// the process.
//
// ERROR_ALREADY_EXISTS is not reported for a name that is in use (the file outlives its users,
// so its existence says nothing).
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_NAMED_MUTEX_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_NAMED_MUTEX_H_

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace plat::posix {

// The file name under <root>/locks that stands for the mutex `name` (pure).
std::string MutexFileName(std::string_view name);

// `initial_owner` TRUE tries to take the mutex at once without waiting; whether it was taken is
// not reported (as with Win32, when another process holds it).
HANDLE CreateMutexA(void* security_attributes, BOOL initial_owner, LPCSTR name);

// On a mutex: 0 ms tries once, INFINITE blocks, other times poll until they run out.
// WAIT_OBJECT_0 when taken, WAIT_TIMEOUT when not; WAIT_FAILED with ERROR_INVALID_HANDLE for a
// handle that is no mutex.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// FALSE with ERROR_NOT_OWNER when the calling thread does not hold the mutex.
BOOL ReleaseMutex(HANDLE mutex);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_NAMED_MUTEX_H_
