#include "tools/makecover-faxcover/held_file.h"

#include <fcntl.h>

namespace mc::tools {

bool HeldFile::Open(const std::string& path) {
  fd_ = plat::posix::UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  name_ = fd_.get() >= 0 ? "/proc/self/fd/" + std::to_string(fd_.get()) : path;
  return fd_.get() >= 0;
}

}  // namespace mc::tools
