#include "platform/posix/advapi32/hive_problem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/advapi32/registry_hive.h"
#include "platform/posix/base/root.h"
#include "platform/posix/base/unique_fd.h"

namespace plat::posix {
namespace {

// Every SQLite database file begins with these 16 bytes (the text and its NUL).
constexpr char kSqliteHeader[] = "SQLite format 3";
constexpr std::size_t kSqliteHeaderSize = sizeof kSqliteHeader;

std::string Reason(int error_number) {
  std::string text = std::strerror(error_number);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
  return text;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something other than a file";
}

// What keeps `path`, called `what`, from being used as a file of the hive; empty when it is a
// regular file or absent.
std::string NotAFile(const std::string& path, const std::string& what) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    return errno == ENOENT ? "" : what + " cannot be examined (" + Reason(errno) + ")";
  }
  if (!S_ISREG(st.st_mode)) return what + " is " + KindOf(st.st_mode) + ", not a file";
  return "";
}

// The number of header bytes read (up to 16) into `header`, or -1 with errno set.
ssize_t ReadHeader(const std::string& path, char* header) {
  const int opened = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (opened < 0) return -1;
  const UniqueFd fd(opened);
  return ::read(fd.get(), header, kSqliteHeaderSize);
}

std::string WritingProblem(const std::string& root, const std::string& path,
                           const std::string& hive) {
  if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) {
    return hive + " is read-only (" + Reason(errno) + ")";
  }
  // SQLite keeps its log and index beside the hive, so the folder must take new files.
  if (::access(root.c_str(), W_OK) != 0) {
    return "the registry folder " + root + " is read-only (" + Reason(errno) + ")";
  }
  return "";
}

}  // namespace

std::string DescribeHiveProblem(LONG error) {
  if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND || error == ERROR_KEY_DELETED) {
    return "";
  }
  const std::string root = Root();
  if (root.empty()) {
    return "the registry has no folder: MAKECOVER_ROOT is not set and no home folder is known";
  }
  if (error == ERROR_PATH_NOT_FOUND) return "the registry folder " + root + " cannot be made";
  const std::string path = HivePath();
  const std::string hive = "the registry hive " + path;
  if (std::string problem = NotAFile(path, hive); !problem.empty()) return problem;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string beside = path + suffix;
    std::string problem = NotAFile(beside, "the file " + beside + " beside the registry hive");
    if (!problem.empty()) return problem;
  }

  char header[kSqliteHeaderSize] = {};
  const ssize_t got = ReadHeader(path, header);
  if (got < 0 && errno != ENOENT) return hive + " cannot be read (" + Reason(errno) + ")";
  const bool whole_header = got == static_cast<ssize_t>(kSqliteHeaderSize) &&
                            std::memcmp(header, kSqliteHeader, kSqliteHeaderSize) == 0;
  if (got > 0 && !whole_header) return hive + " is damaged (not a database)";

  switch (error) {
    case ERROR_BADDB:
      return hive + " is damaged (" + (whole_header ? "malformed" : "not a database") + ")";
    case ERROR_ACCESS_DENIED:
      return WritingProblem(root, path, hive);
    case ERROR_DISK_FULL:
      return hive + " cannot grow: the disk is full";
    case ERROR_REGISTRY_IO_FAILED:
      return hive + " cannot be read or written (input/output error)";
    default:
      return "";
  }
}

}  // namespace plat::posix
