#include "platform/posix/faxdrv/safe_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/posix/base/last_error.h"

namespace plat::posix {

std::unique_ptr<SafeOutputFile> SafeOutputFile::Create(const std::string& target) {
  const std::size_t slash = target.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), ".%08x", static_cast<unsigned>(entropy()));
    std::string temp = folder + "." + base + suffix + ".part";
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      return std::unique_ptr<SafeOutputFile>(new SafeOutputFile(fd, std::move(temp), target));
    }
    if (errno != EEXIST) break;
  }
  SetError(ErrorFromErrno(errno));
  return nullptr;
}

SafeOutputFile::~SafeOutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temp_.c_str());
}

bool SafeOutputFile::Write(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0 && !failed_) {
    const ssize_t wrote = ::write(fd_, bytes, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      failed_ = true;
      break;
    }
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return !failed_;
}

bool SafeOutputFile::Commit() {
  if (committed_) return true;
  bool ok = !failed_ && fd_ >= 0 && ::fsync(fd_) == 0;
  if (fd_ >= 0 && ::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    committed_ = true;
    return true;
  }
  SetError(ErrorFromErrno(errno));
  return false;
}

std::string HostPathOfOutput(const std::string& windows_path) {
  std::string host = windows_path;
  for (char& c : host) {
    if (c == '\\') c = '/';
  }
  return host;
}

}  // namespace plat::posix
