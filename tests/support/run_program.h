// Runs a built program the way the driver or a person would and captures what it printed.
//
// Every run has a time limit (RunOptions::timeout, 60 s unless the caller asks for another). The
// program runs in a process group of its own; a program that is still running at the limit is
// killed with its whole group and reaped, the result says it timed out, and the test fails with
// a message that names the program and the limit.
#ifndef MAKECOVER_TESTS_SUPPORT_RUN_PROGRAM_H_
#define MAKECOVER_TESTS_SUPPORT_RUN_PROGRAM_H_

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mctest {

constexpr std::chrono::milliseconds kDefaultRunTimeout{60'000};

// How a program is run. New settings get a default that keeps the plain call as it is.
struct RunOptions {
  std::chrono::milliseconds timeout = kDefaultRunTimeout;
  // Bytes: the program's RLIMIT_FSIZE, with SIGXFSZ at its default action, as a shell's
  // `ulimit -f` leaves it.
  rlim_t file_size_limit = RLIM_INFINITY;
  // Runs the program as this user and group (dropping supplementary groups) when set.
  bool switch_user = false;
  uid_t uid = 0;
  gid_t gid = 0;
  // "NAME=value" entries that the program sees in its environment besides the current one (a
  // name given here replaces the current value; "NAME" alone removes it).
  std::vector<std::string> environment = {};
  // KiB of resident memory past which the program is killed at once (0: no limit), so that a
  // run reading without bound fails its test instead of meeting the OOM killer.
  long resident_limit_kib = 0;
  // Bytes: the program's RLIMIT_AS, as `ulimit -v` sets it (allocations past it fail).
  rlim_t address_space_limit = RLIM_INFINITY;
};

struct ProgramResult {
  int exit_code = -1;      // -1 when it did not exit normally (a signal, a time-out)
  int term_signal = 0;     // the signal that ended it, 0 when it exited
  bool timed_out = false;  // it ran past RunOptions::timeout and was killed
  bool ran_away = false;   // it passed RunOptions::resident_limit_kib and was killed
  long peak_kib = 0;       // its peak resident memory
  std::string out;
  std::string err;
};

// The folder of the built programs (MAKECOVER_BIN, set by the test build).
inline std::filesystem::path BinDir() {
  const char* bin = std::getenv("MAKECOVER_BIN");
  return bin != nullptr ? bin : "";
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace run_detail {

// A file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A new file in /tmp that takes one stream of the program; removed when it goes.
class CaptureFile {
 public:
  CaptureFile() : fd_(::mkostemp(name_, O_CLOEXEC)) {}
  ~CaptureFile() {
    if (fd_.get() >= 0) ::unlink(name_);
  }
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;
  int fd() const { return fd_.get(); }
  std::string Text() const { return ReadWholeFile(name_); }

 private:
  char name_[32] = "/tmp/makecover-run-XXXXXX";
  Fd fd_;
};

// In the child: its own process group, stdin from /dev/null, stdout and stderr to the capture
// files. Settings that must take effect before the program starts belong here.
inline void PrepareChild(const RunOptions& options, int out_fd, int err_fd) {
  ::setpgid(0, 0);
  const int null_fd = ::open("/dev/null", O_RDONLY);
  ::dup2(null_fd, 0);
  ::dup2(out_fd, 1);
  ::dup2(err_fd, 2);
  if (options.file_size_limit != RLIM_INFINITY) {
    const rlimit limit{options.file_size_limit, options.file_size_limit};
    ::signal(SIGXFSZ, SIG_DFL);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  if (options.address_space_limit != RLIM_INFINITY) {
    const rlimit limit{options.address_space_limit, options.address_space_limit};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
  }
  if (options.switch_user &&
      (::setgroups(0, nullptr) != 0 || ::setgid(options.gid) != 0 || ::setuid(options.uid) != 0)) {
    ::_exit(126);
  }
}

// The argument vector of execv: `path`, then `args`. Made before the fork.
inline std::vector<char*> Argv(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Waits until the child `pid` has ended or `timeout` has passed; true when it ended. Does not
// reap it.
// The resident memory of process `pid` in KiB (0 when it cannot be read).
inline long ResidentKib(pid_t pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long pages_total = 0, pages_resident = 0;
  statm >> pages_total >> pages_resident;
  return pages_resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Waits until the child `pid` has ended, `timeout` has passed (false) or, with a resident limit,
// the child has passed it (false, *ran_away set). Does not reap it.
inline bool WaitForEnd(pid_t pid, std::chrono::milliseconds timeout, long resident_limit_kib = 0,
                       bool* ran_away = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const Fd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  bool watch_pidfd = pidfd.get() >= 0;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (resident_limit_kib > 0 && ResidentKib(pid) > resident_limit_kib) {
      *ran_away = true;
      return false;
    }
    if (watch_pidfd) {
      // With a resident limit, look at the memory every few milliseconds.
      const long wait_ms = resident_limit_kib > 0 ? std::min<long>(left.count(), 5) : left.count();
      pollfd watch{pidfd.get(), POLLIN, 0};
      const int ready = ::poll(&watch, 1, wait_ms > 0 ? static_cast<int>(wait_ms) : 0);
      if (ready > 0) return true;
      if (ready == 0) {
        if (left.count() > wait_ms) continue;
        return false;
      }
      watch_pidfd = errno == EINTR;  // on any other error, fall back to looking
      continue;
    }
    // No process file descriptor: look every few milliseconds.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid) {
      return true;
    }
    if (left.count() <= 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Kills the program's process group (or the program alone, should it have no group of its own).
inline void KillGroup(pid_t pid) {
  if (::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
}

inline void Reap(pid_t pid, ProgramResult* result) {
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result->peak_kib = usage.ru_maxrss;
  if (WIFEXITED(status)) result->exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result->term_signal = WTERMSIG(status);
}

// The environment of execve: the current one with `changes` (see RunOptions::environment)
// applied. Made before the fork; the strings stay in `storage`.
inline std::vector<char*> Envp(const std::vector<std::string>& changes,
                               std::vector<std::string>* storage) {
  const auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool changed = false;
    for (const std::string& c : changes) changed = changed || name_of(c) == name_of(entry);
    if (!changed) storage->push_back(entry);
  }
  for (const std::string& c : changes) {
    if (c.find('=') != std::string::npos) storage->push_back(c);
  }
  std::vector<char*> envp;
  for (std::string& entry : *storage) envp.push_back(entry.data());
  envp.push_back(nullptr);
  return envp;
}

}  // namespace run_detail

// Runs BinDir()/program (or `program` itself when it is an absolute path) with `args`, stdin from
// /dev/null, in the current environment, within options.timeout.
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const RunOptions& options = {}) {
  ProgramResult result;
  const run_detail::CaptureFile out;
  const run_detail::CaptureFile err;
  if (out.fd() < 0 || err.fd() < 0) {
    ADD_FAILURE() << "cannot make the files that capture the output of " << program;
    return result;
  }
  const std::string path = (BinDir() / program).string();
  std::vector<char*> argv = run_detail::Argv(path, args);
  std::vector<std::string> environment = {};
  std::vector<char*> envp = run_detail::Envp(options.environment, &environment);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "cannot start " << path << ": fork failed";
    return result;
  }
  if (pid == 0) {
    run_detail::PrepareChild(options, out.fd(), err.fd());
    ::execve(path.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // also here, so that the group exists whichever side runs first
  if (!run_detail::WaitForEnd(pid, options.timeout, options.resident_limit_kib, &result.ran_away)) {
    run_detail::KillGroup(pid);
    if (result.ran_away) {
      ADD_FAILURE() << path << " passed " << options.resident_limit_kib
                    << " KiB of resident memory; its process group was killed";
    } else {
      result.timed_out = true;
      ADD_FAILURE() << path << " did not end within " << options.timeout.count()
                    << " ms; its process group was killed";
    }
  }
  run_detail::Reap(pid, &result);
  result.out = out.Text();
  result.err = err.Text();
  return result;
}

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_RUN_PROGRAM_H_
