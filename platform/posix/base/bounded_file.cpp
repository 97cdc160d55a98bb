#include "platform/posix/base/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/posix/base/unique_fd.h"

namespace plat::posix {
namespace {

FileRead Fault(ReadFault fault, int error_number = 0) {
  FileRead read;
  read.fault = fault;
  read.error_number = error_number;
  return read;
}

// The first buffer size: the reported size plus one byte to see the end of the file in the
// same pass, never more than one byte past the bound.
std::size_t FirstCapacity(std::uint64_t reported, std::size_t max_bytes) {
  const std::uint64_t wanted = reported + 1;
  return wanted > max_bytes ? max_bytes + 1 : static_cast<std::size_t>(wanted);
}

}  // namespace

OpenedFile OpenBoundedFile(const std::string& path, std::size_t max_bytes) {
  const auto fault = [](ReadFault why, int error_number = 0) {
    OpenedFile failed;
    failed.fault = why;
    failed.error_number = error_number;
    return failed;
  };
  // A device is not even opened (an open alone can act on some); the check that counts is the
  // one on the opened file below, as the name may change in between.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    return fault(ReadFault::kNotRegular);
  }
  OpenedFile opened;
  opened.fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (opened.fd.get() < 0) {
    const int e = errno;
    return fault(e == ENOENT || e == ENOTDIR ? ReadFault::kMissing : ReadFault::kFailed, e);
  }
  struct stat st {};
  if (::fstat(opened.fd.get(), &st) != 0) return fault(ReadFault::kFailed, errno);
  if (!S_ISREG(st.st_mode)) return fault(ReadFault::kNotRegular);
  opened.size = static_cast<std::uint64_t>(st.st_size);
  if (opened.size > max_bytes) return fault(ReadFault::kTooLarge);
  return opened;
}

FileRead ReadBoundedFile(const std::string& path, std::size_t max_bytes) {
  OpenedFile opened = OpenBoundedFile(path, max_bytes);
  if (!opened.ok()) return Fault(opened.fault, opened.error_number);
  const UniqueFd& fd = opened.fd;
  const std::uint64_t reported = opened.size;

  // Read up to one byte past the bound: reaching it means the file grew beyond it.
  FileRead read;
  read.bytes.resize(FirstCapacity(reported, max_bytes));
  std::size_t done = 0;
  for (;;) {
    if (done == read.bytes.size()) {
      if (done > max_bytes) return Fault(ReadFault::kTooLarge);
      const std::size_t grown = done * 2 + 4096;
      read.bytes.resize(grown > max_bytes ? max_bytes + 1 : grown);
    }
    const ssize_t n = ::read(fd.get(), read.bytes.data() + done, read.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fault(ReadFault::kFailed, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > max_bytes) return Fault(ReadFault::kTooLarge);
  read.bytes.resize(done);
  return read;
}

std::string DescribeReadFault(const FileRead& read, std::size_t max_bytes) {
  switch (read.fault) {
    case ReadFault::kNone:
      return "read";
    case ReadFault::kNotRegular:
      return "not a regular file";
    case ReadFault::kTooLarge:
      return "larger than " + std::to_string(max_bytes) + " bytes";
    case ReadFault::kMissing:
    case ReadFault::kFailed:
      break;
  }
  return std::generic_category().message(read.error_number);
}

}  // namespace plat::posix
