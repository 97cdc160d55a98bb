#include "platform/posix/kernel32/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/posix/base/host_path.h"
#include "platform/posix/base/kernel_object.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/base/unique_fd.h"

namespace plat::posix {
namespace {

class FileObject : public KernelObject {
 public:
  explicit FileObject(UniqueFd fd) : fd_(std::move(fd)) {}
  int fd() const { return fd_.get(); }

 private:
  UniqueFd fd_;
};

int LockFor(DWORD share_mode) {
  const DWORD both = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if ((share_mode & both) == both) return 0;
  if ((share_mode & both) == 0) return LOCK_EX;
  return LOCK_SH;
}

HANDLE Fail(DWORD error) {
  SetError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE CreateFileA(LPCSTR file_name, DWORD desired_access, DWORD share_mode,
                   void* /*security_attributes*/, DWORD creation_disposition,
                   DWORD /*flags_and_attributes*/, HANDLE /*template_file*/) {
  if (file_name == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
  bool may_create = false;
  int flags = O_CLOEXEC | O_NONBLOCK;  // no blocking on a FIFO; cleared once it is known regular
  switch (creation_disposition) {
    case CREATE_NEW:
      may_create = true;
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
      may_create = true;
      flags |= O_CREAT;
      break;
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
      break;
    default:
      return Fail(ERROR_INVALID_PARAMETER);
  }
  const bool reads = (desired_access & GENERIC_READ) != 0;
  const bool writes = (desired_access & GENERIC_WRITE) != 0;
  if (creation_disposition == TRUNCATE_EXISTING && !writes) return Fail(ERROR_INVALID_PARAMETER);
  flags |= (reads && writes) ? O_RDWR : writes ? O_WRONLY : O_RDONLY;

  const HostPath host = MapHostPath(file_name, may_create ? PathUse::kCreate : PathUse::kExisting);
  if (!host.ok()) return Fail(host.error);

  struct stat before {};
  const bool existed = ::stat(host.path.c_str(), &before) == 0;
  if (existed && !S_ISREG(before.st_mode)) {
    return Fail(creation_disposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
  }

  UniqueFd fd(::open(host.path.c_str(), flags, 0600));
  if (fd.get() < 0) return Fail(ErrorFromErrno(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Fail(ErrorFromErrno(errno));
  if (!S_ISREG(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);

  if (const int lock = LockFor(share_mode); lock != 0) {
    int rc;
    do {
      rc = ::flock(fd.get(), lock | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
      return Fail(errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : ErrorFromErrno(errno));
  }
  // Truncation waits for the lock, so a file another handle holds is never emptied.
  const bool truncate = (creation_disposition == CREATE_ALWAYS && existed) ||
                        creation_disposition == TRUNCATE_EXISTING;
  if (truncate && ::ftruncate(fd.get(), 0) != 0) return Fail(ErrorFromErrno(errno));

  HANDLE handle = AddObject(std::make_unique<FileObject>(std::move(fd)));
  const bool reports_existing =
      existed && (creation_disposition == CREATE_ALWAYS || creation_disposition == OPEN_ALWAYS);
  SetError(reports_existing ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

DWORD GetFileSize(HANDLE file, DWORD* size_high) {
  FileObject* object = ObjectAs<FileObject>(file);
  if (object == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  struct stat st {};
  if (::fstat(object->fd(), &st) != 0) {
    SetError(ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size_high != nullptr) *size_high = static_cast<DWORD>(size >> 32);
  const auto low = static_cast<DWORD>(size & 0xFFFFFFFFu);
  if (low == INVALID_FILE_SIZE) SetError(ERROR_SUCCESS);
  return low;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distance_high, DWORD method) {
  FileObject* object = ObjectAs<FileObject>(file);
  if (object == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  const std::int64_t high = distance_high != nullptr ? *distance_high : (distance < 0 ? -1 : 0);
  const std::int64_t position = static_cast<std::int64_t>(static_cast<std::uint64_t>(high) << 32 |
                                                          static_cast<std::uint32_t>(distance));
  if (method != FILE_BEGIN || position < 0) {
    SetError(method != FILE_BEGIN ? ERROR_INVALID_PARAMETER : ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  if (::lseek(object->fd(), static_cast<off_t>(position), SEEK_SET) < 0) {
    SetError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distance_high != nullptr) *distance_high = static_cast<LONG>(position >> 32);
  const auto low = static_cast<DWORD>(static_cast<std::uint64_t>(position) & 0xFFFFFFFFu);
  if (low == INVALID_SET_FILE_POINTER) SetError(ERROR_SUCCESS);
  return low;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD to_read, DWORD* read, void* overlapped) {
  if (read != nullptr) *read = 0;
  FileObject* object = ObjectAs<FileObject>(file);
  if (object == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (overlapped != nullptr || (buffer == nullptr && to_read != 0)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* out = static_cast<char*>(buffer);
  DWORD done = 0;
  while (done < to_read) {
    const ssize_t n = ::read(object->fd(), out + done, to_read - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (read != nullptr) *read = done;
      SetError(errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
      return FALSE;
    }
    if (n == 0) break;  // end of file
    done += static_cast<DWORD>(n);
  }
  if (read != nullptr) *read = done;
  return TRUE;
}

BOOL CloseHandle(HANDLE object) {
  if (!CloseObject(object)) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // namespace plat::posix
