#include "platform/posix/kernel32/temp_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/posix/base/host_path.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/base/root.h"

namespace plat::posix {
namespace {

bool EndsWithSeparator(const std::string& s) {
  return !s.empty() && (s.back() == '/' || s.back() == '\\');
}

// The next number to try for a system-chosen temporary name.
UINT NextCandidate() {
  static std::atomic<unsigned> counter{static_cast<unsigned>(std::time(nullptr)) ^
                                       (static_cast<unsigned>(::getpid()) << 4)};
  for (;;) {
    const unsigned n = counter.fetch_add(1) & 0xFFFFu;
    if (n != 0) return n;
  }
}

std::string FormName(const std::string& folder, const std::string& prefix, UINT number) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFFu);
  return folder + prefix + digits + ".tmp";
}

}  // namespace

DWORD GetTempPathA(DWORD buffer_length, LPSTR buffer) {
  const Machine& machine = CurrentMachine();
  const std::string& folder = machine.temp_folder;
  if (folder.empty() ||
      (machine.temp_folder_made_on_use && !EnsureFolder(folder.substr(0, folder.size() - 1)))) {
    SetError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  const auto length = static_cast<DWORD>(folder.size());
  if (buffer == nullptr || buffer_length < length + 1) return length + 1;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return length;
}

UINT GetTempFileNameA(LPCSTR path_name, LPCSTR prefix, UINT unique, LPSTR temp_file_name) {
  if (path_name == nullptr || temp_file_name == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder = path_name;
  if (!folder.empty() && !EndsWithSeparator(folder)) {
    folder += folder.find('\\') != std::string::npos ? '\\' : '/';
  }
  std::string pre = prefix != nullptr ? prefix : "";
  if (pre.size() > 3) pre.resize(3);
  // <folder><pre>XXXX.tmp and its NUL must fit MAX_PATH.
  if (folder.size() + pre.size() + 8 + 1 > MAX_PATH) {
    SetError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  if (unique != 0) {
    const std::string name = FormName(folder, pre, unique);
    std::memcpy(temp_file_name, name.c_str(), name.size() + 1);
    return unique;
  }
  const HostPath host = MapHostPath(folder.empty() ? "." : folder, PathUse::kExisting);
  if (!host.ok()) {
    SetError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  const std::string host_folder = host.path.back() == '/' ? host.path : host.path + "/";
  for (unsigned tries = 0; tries < 0xFFFFu; ++tries) {
    const UINT number = NextCandidate();
    const std::string host_name = FormName(host_folder, pre, number);
    const int fd =
        ::open(host_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      SetError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
      return 0;
    }
    ::close(fd);
    const std::string name = FormName(folder, pre, number);
    std::memcpy(temp_file_name, name.c_str(), name.size() + 1);
    SetError(ERROR_SUCCESS);
    return number;
  }
  SetError(ERROR_FILE_EXISTS);
  return 0;
}

}  // namespace plat::posix
