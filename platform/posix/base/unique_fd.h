// Ownership of one file descriptor: closed when the owner goes, unless handed on with release().
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_UNIQUE_FD_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_UNIQUE_FD_H_

#include <unistd.h>

namespace plat::posix {

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Close(); }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.release();
    }
    return *this;
  }

  int get() const { return fd_; }

  // Gives up ownership and returns the descriptor.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

  // Closes now; false when close() reported an error (a write that did not reach the file).
  bool Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_UNIQUE_FD_H_
