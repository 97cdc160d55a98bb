/*
 * Swaps the process's MAKECOVER_ROOT and TMPDIR for the life of an object and puts them back from
 * saved copies. An empty path_ marks an object that changed nothing, which the destructor tests
 * first. The environment belongs to the whole process, so objects whose lives overlap must end in
 * the reverse order of their making.
 */
#include "tools/makecover-faxcover/private_root.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/posix/base/unique_fd.h"

namespace mc::tools {
namespace {

// An unset variable gives nullopt, not an empty string, so that Restore can unset it again.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void Restore(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

}  // namespace

PrivateRoot::PrivateRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string pattern = (tmpdir != nullptr && tmpdir[0] == '/' ? std::string(tmpdir) : "/tmp");
  pattern += "/makecover-faxcover-XXXXXX";
  // mkdtemp writes the real name over the X's in place, so pattern is the folder's path
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) return;
  path_ = pattern;
  old_root_ = Variable("MAKECOVER_ROOT");
  old_tmpdir_ = Variable("TMPDIR");
  ::setenv("MAKECOVER_ROOT", path_.c_str(), 1);
  ::unsetenv("TMPDIR");
}

PrivateRoot::~PrivateRoot() {
  if (path_.empty()) return;
  Restore("MAKECOVER_ROOT", old_root_);
  Restore("TMPDIR", old_tmpdir_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool WriteNewFile(const std::string& path, std::string_view bytes) {
  const plat::posix::UniqueFd fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return false;
  // One write may take only a part: of 10 bytes with 4 taken, the next round sends the other 6.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace mc::tools
