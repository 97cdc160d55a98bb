#include "tests/support/child_process.h"
#include "tests/support/temp_root.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <thread>

namespace mctest::run_detail {

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

// In the child: its own process group, stdin from /dev/null, stdout and stderr to the capture
// files. Settings that must take effect before the program starts belong here.
void PrepareChild(const RunOptions& options, int out_fd, int err_fd) {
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
std::vector<char*> Argv(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The resident memory of process `pid` in KiB (0 when it cannot be read).
static long ResidentKib(pid_t pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long pages_total = 0, pages_resident = 0;
  statm >> pages_total >> pages_resident;
  return pages_resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Waits until the child `pid` has ended, `timeout` has passed (false) or, with a resident limit,
// the child has passed it (false, *ran_away set). Does not reap it.
bool WaitForEnd(pid_t pid, std::chrono::milliseconds timeout, long resident_limit_kib,
                bool* ran_away) {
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
void KillGroup(pid_t pid) {
  if (::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
}

void Reap(pid_t pid, ProgramResult* result) {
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
std::vector<char*> Envp(const std::vector<std::string>& given_changes,
                        std::vector<std::string>* storage) {
  // A program started while a TempRoot lives keeps the emulation's files in it, unless the caller
  // names another root.
  std::vector<std::string> changes = given_changes;
  const auto names = [&](const std::string& name) {
    for (const std::string& c : changes) {
      if (c == name || c.rfind(name + "=", 0) == 0) return true;
    }
    return false;
  };
  if (const std::filesystem::path root = LiveTempRoot();
      !root.empty() && !names("MAKECOVER_ROOT")) {
    changes.push_back("MAKECOVER_ROOT=" + root.string());
  }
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

}  // namespace mctest::run_detail
