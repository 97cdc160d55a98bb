#include "tools/makecover-faxcover/page_output.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/posix/base/removed_on_signal.h"
#include "platform/posix/base/unique_fd.h"
#include "tools/makecover-faxcover/message_text.h"

namespace mc::tools {
namespace {

using plat::posix::UniqueFd;

// As the kernel follows a name's symbolic links (its MAXSYMLINKS).
constexpr int kMostLinks = 40;
// Hidden names tried before giving up (each is new with odds of 2^64 to one).
constexpr int kNameTries = 16;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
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

// A failure: its errno, 0 for none.
struct Outcome {
  int error = 0;
  bool ok() const { return error == 0; }
};

Outcome Failed() { return {errno != 0 ? errno : EIO}; }

// ".<16 hex digits>": a name no page target can be mistaken for, never longer than any name.
std::string HiddenName(int attempt) {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    bits = (static_cast<std::uint64_t>(::getpid()) << 40) ^
           static_cast<std::uint64_t>(now.tv_nsec) ^
           (static_cast<std::uint64_t>(now.tv_sec) << 20) ^ static_cast<std::uint64_t>(attempt);
  }
  char name[18];
  std::snprintf(name, sizeof name, ".%016llx", static_cast<unsigned long long>(bits));
  return name;
}

// `path` with the symbolic links of its last part followed to where they lead, as open() follows
// them; the path as it is when it is no link (or cannot be looked at: the open says why).
Outcome FollowLinks(std::string path, std::string& resolved) {
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      resolved = std::move(path);
      return {};
    }
    std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
    if (size < 0) return Failed();
    if (static_cast<std::size_t>(size) >= target.size()) continue;  // changed meanwhile: again
    target.resize(static_cast<std::size_t>(size));
    if (target.starts_with('/')) {
      path = std::move(target);
    } else {
      const std::size_t slash = path.rfind('/');
      path = slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
  }
  return {ELOOP};
}

// Writes the page into what `path` leads to, as it is (a FIFO, terminal or device). `regular`
// is set, and nothing written, when that turns out to be a regular file after all.
Outcome WriteInto(const std::string& path, std::string_view page, bool& regular) {
  const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return Failed();
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Failed();
  regular = S_ISREG(st.st_mode);
  if (regular) return {};
  if (!WriteAll(fd.get(), page)) return Failed();
  return {};
}

// Links the open unnamed file `fd` in at `name` of the folder `folder`.
Outcome LinkIn(int fd, int folder, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
  const Outcome failed = Failed();
  // Without /proc, a privileged process can still link the descriptor itself.
  if (failed.error == ENOENT && ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
    return {};
  }
  return failed;
}

// The existing file the page replaces, as it was looked at.
struct Replaced {
  bool exists = false;
  struct stat st {};
};

// Gives the new file `fd` the owner, group and mode of the file it replaces, or a new file's
// mode when `set_new_mode`.
Outcome TakeOwnerAndMode(int fd, const Replaced& old, bool set_new_mode) {
  if (!old.exists) {
    if (set_new_mode && ::fchmod(fd, 0666 & ~CurrentUmask()) != 0) return Failed();
    return {};
  }
  mode_t mode = old.st.st_mode & 07777;
  struct stat now {};
  if (::fstat(fd, &now) != 0) return Failed();
  if (now.st_uid != old.st.st_uid || now.st_gid != old.st.st_gid) {
    const uid_t uid = now.st_uid == old.st.st_uid ? static_cast<uid_t>(-1) : old.st.st_uid;
    const gid_t gid = now.st_gid == old.st.st_gid ? static_cast<gid_t>(-1) : old.st.st_gid;
    if (::fchown(fd, uid, gid) != 0) {
      // Another user's file cannot be given back to its owner: not replaced. A group the user
      // is not in: the user's group, which gets none of the old group's permissions.
      if (errno != EPERM || uid != static_cast<uid_t>(-1)) return Failed();
      mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
    }
  }
  if (::fchmod(fd, mode) != 0) return Failed();
  return {};
}

// The page into an unnamed file of `folder`, then named `name`. `unsupported` is set, and
// nothing made, when the folder's file system has no unnamed files.
Outcome ReplaceThroughUnnamed(int folder, const std::string& name, const Replaced& old,
                              std::string_view page, const PageOutputOptions& options,
                              bool& unsupported) {
  const UniqueFd fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC,
                             static_cast<mode_t>(old.exists ? 0600 : 0666)));
  if (fd.get() < 0) {
    unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
    return Failed();
  }
  if (!WriteAll(fd.get(), page)) return Failed();
  if (Outcome o = TakeOwnerAndMode(fd.get(), old, false); !o.ok()) return o;
  if (options.before_naming) options.before_naming();
  if (!old.exists) {
    const Outcome linked = LinkIn(fd.get(), folder, name);
    // A file that came at the name meanwhile is replaced as one that was there.
    if (linked.error != EEXIST) return linked;
  }
  // The one moment a name of its own holds the page: from its link to its rename.
  const plat::posix::SignalsHeld hold(options.held_signals);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const std::string hidden = HiddenName(attempt);
    const Outcome linked = LinkIn(fd.get(), folder, hidden);
    if (linked.error == EEXIST) continue;
    if (!linked.ok()) return linked;
    if (::renameat(folder, hidden.c_str(), folder, name.c_str()) == 0) return {};
    const Outcome failed = Failed();
    ::unlinkat(folder, hidden.c_str(), 0);
    return failed;
  }
  return {EEXIST};
}

// The page into a hidden file of `folder`, then renamed onto `name`: where there are no unnamed
// files. The hidden file lives under the held signals and is removed on every failure.
Outcome ReplaceThroughHidden(int folder, const std::string& name, const Replaced& old,
                             std::string_view page, const PageOutputOptions& options) {
  const plat::posix::SignalsHeld hold(options.held_signals);
  std::string hidden;
  UniqueFd fd(-1);
  for (int attempt = 0; attempt < kNameTries && fd.get() < 0; ++attempt) {
    hidden = HiddenName(attempt);
    fd = UniqueFd(::openat(folder, hidden.c_str(),
                           O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0 && errno != EEXIST) return Failed();
  }
  if (fd.get() < 0) return {EEXIST};
  Outcome outcome;
  if (!WriteAll(fd.get(), page)) outcome = Failed();
  if (outcome.ok()) outcome = TakeOwnerAndMode(fd.get(), old, true);
  if (outcome.ok() && options.before_naming) options.before_naming();
  if (outcome.ok() && !fd.Close()) outcome = Failed();
  if (outcome.ok() && ::renameat(folder, hidden.c_str(), folder, name.c_str()) == 0) return {};
  if (outcome.ok()) outcome = Failed();
  ::unlinkat(folder, hidden.c_str(), 0);
  return outcome;
}

// The page as the regular file `path` (or a new one there), whole or not at all.
Outcome Replace(const std::string& path, std::string_view page, const PageOutputOptions& options) {
  std::string resolved;
  if (Outcome o = FollowLinks(path, resolved); !o.ok()) return o;
  const std::size_t slash = resolved.rfind('/');
  const std::string folder_path = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string("/")
                                                             : resolved.substr(0, slash);
  const std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return {EISDIR};
  const UniqueFd folder(::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return Failed();
  Replaced old;
  if (::fstatat(folder.get(), name.c_str(), &old.st, AT_SYMLINK_NOFOLLOW) == 0) {
    old.exists = true;
    if (S_ISDIR(old.st.st_mode)) return {EISDIR};
    // As the shell's open refuses a file the user may not write.
    if (S_ISREG(old.st.st_mode) && ::faccessat(folder.get(), name.c_str(), W_OK, AT_EACCESS) != 0) {
      return Failed();
    }
    // A link or special file put there since it was looked at is replaced as a name.
    if (!S_ISREG(old.st.st_mode)) old.exists = false;
  } else if (errno != ENOENT) {
    return Failed();
  }
  if (options.unnamed_temporary) {
    bool unsupported = false;
    const Outcome o = ReplaceThroughUnnamed(folder.get(), name, old, page, options, unsupported);
    if (!unsupported) return o;
  }
  return ReplaceThroughHidden(folder.get(), name, old, page, options);
}

}  // namespace

bool WritePage(const std::optional<std::string>& file, std::string_view page,
               const PageOutputOptions& options, std::string& error) {
  if (!file || *file == "-") {
    if (WriteAll(STDOUT_FILENO, page)) return true;
    error = std::string("cannot write the page: ") + std::strerror(errno);
    return false;
  }
  if (file->empty()) {
    error = "-o: no file name";
    return false;
  }
  Outcome outcome;
  bool regular = true;
  struct stat st {};
  if (::stat(file->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    outcome = WriteInto(*file, page, regular);
  }
  if (outcome.ok() && regular) outcome = Replace(*file, page, options);
  if (outcome.ok()) return true;
  error = "-o: cannot write " + Quoted(*file) + ": " + std::strerror(outcome.error);
  return false;
}

}  // namespace mc::tools
