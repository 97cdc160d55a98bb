// A file that appears at its name only when it is complete: the emulated driver's job files, and
// the job files makecover-job writes.
//
// The bytes go to a new file beside the target (".<name>.<hex>.part", created
// O_CREAT|O_EXCL|O_NOFOLLOW, mode 0600); Commit() flushes it and renames it onto the target.
// rename() replaces whatever entry holds the target name, a symbolic link included, and never
// follows it. A file that is not committed is removed.
//
// A printer's port (ForPort) is written the same way: the bytes go to an anonymous file in
// memory (memfd_create), and Commit() copies them whole to the port's descriptor, with the
// signals RemovedOnSignal acts on held back meanwhile; nothing reaches the port before.
//
// With `hold_lock` the new file is held under flock(LOCK_EX) from its creation until after the
// rename, so a reader that opens the target with a non-blocking exclusive lock in that instant is
// refused rather than reading it; with `sync_folder` the folder is flushed after the rename too.
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_SAFE_OUTPUT_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_SAFE_OUTPUT_H_

#include <memory>
#include <optional>
#include <string>

#include "platform/posix/base/removed_on_signal.h"

namespace plat::posix {

class SafeOutputFile {
 public:
  struct Options {
    bool hold_lock = false;
    bool sync_folder = false;
    // Flush the contents to the disk before the rename. Without it a reader still never sees a
    // partial file, and a killed process loses nothing; only a crash of the whole system may.
    bool flush = true;
  };

  // Creates the temporary file for `target` (a host path); null when it cannot be made, with
  // the last error set and errno as the system gave it.
  static std::unique_ptr<SafeOutputFile> Create(const std::string& target);
  static std::unique_ptr<SafeOutputFile> Create(const std::string& target, Options options);
  // The job for the port descriptor `port` (which stays its owner's); null when no memory file
  // can be made, with the last error set.
  static std::unique_ptr<SafeOutputFile> ForPort(int port);
  ~SafeOutputFile();
  SafeOutputFile(const SafeOutputFile&) = delete;
  SafeOutputFile& operator=(const SafeOutputFile&) = delete;

  int fd() const { return fd_; }
  // The target's host path; "port" for a port.
  const std::string& target() const { return target_; }

  // Writes all of `size` bytes; false on a write error (remembered: Commit then fails).
  bool Write(const void* data, std::size_t size);

  // Flushes, closes and renames onto the target (a port: copies to it). False (and the temporary
  // file removed) when anything written failed, the flush, the rename or (with sync_folder) the
  // folder's flush fails; what failed is then in failed_step() and error_number().
  bool Commit();

  const std::string& temporary() const { return temp_; }
  // "write", "flush", "close", "rename" or "flush the folder of"; empty while nothing failed.
  const char* failed_step() const { return failed_step_; }
  int error_number() const { return error_number_; }

  // Marks the contents bad, so Commit fails (for writers that use fd() directly).
  void Fail() { failed_ = true; }

 private:
  SafeOutputFile(int fd, std::string temp, std::string target, Options options)
      : fd_(fd), temp_(std::move(temp)), target_(std::move(target)), options_(options) {
    removed_on_signal_.emplace(temp_.c_str());
  }
  SafeOutputFile(int fd, int port) : fd_(fd), target_("port"), port_(port) {
    options_.flush = false;
  }
  bool Failed(const char* step);
  bool CopyToPort();

  int fd_;
  std::string temp_;
  std::optional<RemovedOnSignal> removed_on_signal_;  // of temp_, until it is renamed
  std::string target_;
  int port_ = -1;
  Options options_;
  bool failed_ = false;
  bool committed_ = false;
  const char* failed_step_ = "";
  int error_number_ = 0;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_SAFE_OUTPUT_H_
