#include "platform/posix/base/safe_output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/posix/base/last_error.h"
#include "platform/posix/base/unique_fd.h"

namespace plat::posix {

std::unique_ptr<SafeOutputFile> SafeOutputFile::Create(const std::string& target) {
  return Create(target, Options{});
}

std::unique_ptr<SafeOutputFile> SafeOutputFile::Create(const std::string& target, Options options) {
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
    // Made and named for removal on a signal in one step (removed_on_signal.h).
    const SignalsHeld held;
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      std::unique_ptr<SafeOutputFile> file(
          new SafeOutputFile(fd, std::move(temp), target, options));
      if (options.hold_lock && ::flock(fd, LOCK_EX) != 0) {
        const int error = errno;
        file.reset();  // removes the new file
        errno = error;
        break;
      }
      return file;
    }
    if (errno != EEXIST) break;
  }
  SetError(ErrorFromErrno(errno));
  return nullptr;
}

std::unique_ptr<SafeOutputFile> SafeOutputFile::ForPort(int port) {
  const int fd = ::memfd_create("makecover print job", MFD_CLOEXEC);
  if (fd < 0) {
    SetError(ErrorFromErrno(errno));
    return nullptr;
  }
  return std::unique_ptr<SafeOutputFile>(new SafeOutputFile(fd, port));
}

SafeOutputFile::~SafeOutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool SafeOutputFile::CopyToPort() {
  const off_t size = ::lseek(fd_, 0, SEEK_END);
  if (size < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
  const SignalsHeld held;  // the job reaches the port whole, or the process ends before it
  char buffer[65536];
  for (off_t left = size; left > 0;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    left -= got;
    for (ssize_t done = 0; done < got;) {
      const ssize_t wrote = ::write(port_, buffer + done, static_cast<std::size_t>(got - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return false;
      done += wrote;
    }
  }
  return true;
}

bool SafeOutputFile::Write(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0 && !failed_) {
    const ssize_t wrote = ::write(fd_, bytes, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote < 0) error_number_ = errno;
      failed_ = true;
      failed_step_ = "write";
      break;
    }
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return !failed_;
}

bool SafeOutputFile::Failed(const char* step) {
  if (*failed_step_ == '\0') {
    failed_step_ = step;
    error_number_ = errno;
  }
  SetError(ErrorFromErrno(error_number_));
  return false;
}

bool SafeOutputFile::Commit() {
  if (committed_) return true;
  if (failed_ || fd_ < 0) return Failed("write");
  if (port_ >= 0) {
    if (!CopyToPort()) return Failed("write");
    committed_ = true;
    const int fd = fd_;
    fd_ = -1;
    ::close(fd);
    return true;
  }
  if (options_.flush && ::fsync(fd_) != 0) return Failed("flush");
  if (!options_.hold_lock) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Failed("close");
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return Failed("rename");
  removed_on_signal_->Forget();
  committed_ = true;
  if (fd_ >= 0) {  // the lock held across the rename goes with the file
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Failed("close");
  }
  if (options_.sync_folder) {
    const std::size_t slash = target_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) return Failed("flush the folder of");
  }
  return true;
}

}  // namespace plat::posix
