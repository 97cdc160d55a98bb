#include "tools/makecover-faxcover/held_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace mc::tools {

bool HeldFile::Open(const std::string& path) {
  fd_ = plat::posix::UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  name_ = fd_.get() >= 0 ? "/proc/self/fd/" + std::to_string(fd_.get()) : path;
  return fd_.get() >= 0;
}

bool HeldFile::HoldBytes(std::string_view bytes) {
  fd_ = plat::posix::UniqueFd(::memfd_create("makecover-faxcover held", MFD_CLOEXEC));
  if (fd_.get() < 0) return false;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote =
        ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  name_ = "/proc/self/fd/" + std::to_string(fd_.get());
  return true;
}

bool ReadMemoryFile(int fd, std::size_t limit, std::string& bytes) {
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0 || static_cast<std::size_t>(size) > limit) return false;
  bytes.resize(static_cast<std::size_t>(size));
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t got =
        ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace mc::tools
