// Reading a whole host file that may be hostile: a FIFO, a device, a folder or a huge file.
//
// The file is opened without blocking (O_NONBLOCK, so a FIFO without a writer cannot hold the
// open), and the opened file itself, not its name, must be a regular file (fstat after open).
// A symbolic link is followed, but only to a regular file: links to configuration files are
// common and reading through one shows the user nothing the user cannot read anyway. A file whose
// size is above the caller's bound is refused before anything is read; the read itself stops at the
// bound too, so a file that grows while it is read, or one whose size the system does not report
// (as files under /proc), never makes the result larger than the bound.
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_BOUNDED_FILE_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_BOUNDED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/posix/base/unique_fd.h"

namespace plat::posix {

// Bound for INI files (printers.ini, system.ini, the layout template): each is a few hundred
// bytes to a few kilobytes; 1 MiB leaves room for thousands of printer sections while keeping
// every read and parse small.
constexpr std::size_t kMaxProfileBytes = 1u << 20;

enum class ReadFault {
  kNone,
  kMissing,     // no such file (or a folder on the way is missing)
  kNotRegular,  // a folder, FIFO, device or socket
  kTooLarge,    // more bytes than the bound
  kFailed,      // open, fstat or read failed otherwise (no permission, I/O error)
};

struct FileRead {
  ReadFault fault = ReadFault::kNone;
  int error_number = 0;  // errno for kMissing and kFailed
  std::string bytes;     // the whole file when fault is kNone, else empty

  bool ok() const { return fault == ReadFault::kNone; }
};

// Reads the whole file at the host path `path`, at most `max_bytes` bytes of it.
FileRead ReadBoundedFile(const std::string& path, std::size_t max_bytes);

// The file at `path` opened for reading as ReadBoundedFile opens it (without blocking; the opened
// file a regular file of at most `max_bytes` bytes), for a reader that reads it as it goes.
struct OpenedFile {
  ReadFault fault = ReadFault::kNone;
  int error_number = 0;    // errno for kMissing and kFailed
  UniqueFd fd{-1};         // open when fault is kNone
  std::uint64_t size = 0;  // the size the file had when it was opened

  bool ok() const { return fault == ReadFault::kNone; }
};
OpenedFile OpenBoundedFile(const std::string& path, std::size_t max_bytes);

// Why a read failed, for a person: "not a regular file", "larger than 1048576 bytes",
// or the system's text for the errno.
std::string DescribeReadFault(const FileRead& read, std::size_t max_bytes);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_BOUNDED_FILE_H_
