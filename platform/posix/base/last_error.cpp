#include "platform/posix/base/last_error.h"

#include <cerrno>

namespace plat::posix {
namespace {
thread_local DWORD t_last_error = 0;
}  // namespace

DWORD LastError() { return t_last_error; }
void SetError(DWORD error) { t_last_error = error; }

DWORD ErrorFromErrno(int error_number) {
  switch (error_number) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EWOULDBLOCK:
      return ERROR_SHARING_VIOLATION;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ELOOP:
      return ERROR_BAD_PATHNAME;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

}  // namespace plat::posix
