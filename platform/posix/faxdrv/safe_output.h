// A job file that appears at its name only when it is complete.
//
// The bytes go to a new file beside the target (created O_CREAT|O_EXCL|O_NOFOLLOW, mode 0600);
// Commit() renames it onto the target. rename() replaces whatever entry holds the target name,
// a symbolic link included, and never follows it. A file that is not committed is removed.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_SAFE_OUTPUT_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_SAFE_OUTPUT_H_

#include <memory>
#include <string>

namespace plat::posix {

class SafeOutputFile {
 public:
  // Creates the temporary file for `target` (a host path); null when it cannot be made, with
  // the last error set.
  static std::unique_ptr<SafeOutputFile> Create(const std::string& target);
  ~SafeOutputFile();
  SafeOutputFile(const SafeOutputFile&) = delete;
  SafeOutputFile& operator=(const SafeOutputFile&) = delete;

  int fd() const { return fd_; }
  const std::string& target() const { return target_; }

  // Writes all of `size` bytes; false on a write error (remembered: Commit then fails).
  bool Write(const void* data, std::size_t size);

  // Flushes, closes and renames onto the target. False (and the temporary file removed) when
  // anything written failed or the rename fails.
  bool Commit();

  // Marks the contents bad, so Commit fails (for writers that use fd() directly).
  void Fail() { failed_ = true; }

 private:
  SafeOutputFile(int fd, std::string temp, std::string target)
      : fd_(fd), temp_(std::move(temp)), target_(std::move(target)) {}
  int fd_;
  std::string temp_;
  std::string target_;
  bool failed_ = false;
  bool committed_ = false;
};

// A Windows-style path from the core as a host path: `\` becomes `/`.
std::string HostPathOfOutput(const std::string& windows_path);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_SAFE_OUTPUT_H_
