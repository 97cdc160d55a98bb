#include "tools/makecover-faxcover/page_output.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/posix/base/unique_fd.h"
#include "tools/makecover-faxcover/message_text.h"

namespace mc::tools {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

bool WritePage(const std::optional<std::string>& file, std::string_view page, std::string& error) {
  if (!file || *file == "-") {
    if (WriteAll(STDOUT_FILENO, page)) return true;
    error = std::string("cannot write the page: ") + std::strerror(errno);
    return false;
  }
  if (file->empty()) {
    error = "-o: no file name";
    return false;
  }
  std::string temporary = *file + ".XXXXXX";
  const plat::posix::UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  bool written =
      fd.get() >= 0 && ::fchmod(fd.get(), 0666 & ~CurrentUmask()) == 0 && WriteAll(fd.get(), page);
  const int saved = errno;
  if (written && ::rename(temporary.c_str(), file->c_str()) == 0) return true;
  error = "-o: cannot write " + Quoted(*file) + ": " + std::strerror(written ? errno : saved);
  if (fd.get() >= 0) ::unlink(temporary.c_str());
  return false;
}

}  // namespace mc::tools
