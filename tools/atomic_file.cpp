#include "tools/atomic_file.h"
#include "platform/posix/base/unique_fd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace mc::tools {
namespace {

using plat::posix::UniqueFd;

// The temporary file's name, removed again unless the rename took it over.
class TemporaryName {
 public:
  explicit TemporaryName(std::string path) : path_(std::move(path)) {}
  ~TemporaryName() {
    if (!kept_) ::unlink(path_.c_str());
  }
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

  const std::string& path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

bool Fail(std::string& error, const std::string& what, const std::string& path) {
  error = what + " " + path + ": " + std::strerror(errno);
  return false;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

  // mkostemp opens with O_CREAT|O_EXCL and mode 0600.
  std::string pattern = folder + "/." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  UniqueFd fd(::mkostemp(buffer.data(), O_CLOEXEC));
  if (fd.get() < 0) return Fail(error, "cannot create a temporary file for", path);
  TemporaryName temporary(buffer.data());

  if (::flock(fd.get(), LOCK_EX) != 0) return Fail(error, "cannot lock", temporary.path());
  if (!WriteAll(fd.get(), bytes)) return Fail(error, "cannot write", temporary.path());
  if (::fsync(fd.get()) != 0) return Fail(error, "cannot flush", temporary.path());
  if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
    return Fail(error, "cannot rename the temporary file to", path);
  }
  temporary.Keep();
  if (!fd.Close()) return Fail(error, "cannot close", path);

  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0) return Fail(error, "cannot flush folder", folder);
  return true;
}

}  // namespace mc::tools
