#include "tools/makecover-faxcover/ghostscript.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/base/unique_fd.h"
#include "tools/makecover-faxcover/held_file.h"

extern char** environ;

namespace mc::tools {
namespace {

constexpr char kGhostscript[] = "/usr/bin/gs";
constexpr int kSeconds = 60;
constexpr std::size_t kMaxPageBytes = 256u << 20;

bool WriteAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

bool RasterisePostScript(std::string_view postscript, std::string_view format, double width_mm,
                         double length_mm, std::string& page, std::string& error) {
  std::string device;
  std::string resolution = "-r200";
  if (format == "pdf") {
    device = "pdfwrite";
  } else if (format == "tiff-g3") {
    device = "tiffg3";
    resolution = "-r204x196";
  } else if (format == "tiff-g4") {
    device = "tiffg4";
    resolution = "-r204x196";
  } else if (format == "png") {
    device = "pnggray";
  } else {
    error = "--format: no Ghostscript device for " + std::string(format);
    return false;
  }
  const plat::posix::UniqueFd in(::memfd_create("makecover-faxcover site page", MFD_CLOEXEC));
  const plat::posix::UniqueFd out(::memfd_create("makecover-faxcover gs page", MFD_CLOEXEC));
  if (in.get() < 0 || out.get() < 0 || !WriteAll(in.get(), postscript)) {
    error = "cannot hold the page in memory";
    return false;
  }
  const auto points = [](double mm) {
    return std::to_string(static_cast<int>(mm * 72.0 / 25.4 + 0.5));
  };
  std::vector<std::string> args = {kGhostscript,
                                   "-q",
                                   "-dSAFER",
                                   "-dBATCH",
                                   "-dNOPAUSE",
                                   "-dFIXEDMEDIA",
                                   "-dDEVICEWIDTHPOINTS=" + points(width_mm),
                                   "-dDEVICEHEIGHTPOINTS=" + points(length_mm),
                                   "-sDEVICE=" + device,
                                   resolution,
                                   "-sOutputFile=/dev/fd/4",
                                   "/dev/fd/3"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, in.get(), 3);
  posix_spawn_file_actions_adddup2(&actions, out.get(), 4);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, kGhostscript, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    error = std::string("--format: cannot run Ghostscript (") + kGhostscript +
            ") for the site's PostScript template";
    return false;
  }
  int status = 0;
  bool ended = false;
  for (int tick = 0; tick < kSeconds * 100; ++tick) {
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) {
      ended = true;
      break;
    }
    const timespec wait{0, 10'000'000};
    ::nanosleep(&wait, nullptr);
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    error = "Ghostscript did not finish the site's template within " + std::to_string(kSeconds) +
            " seconds";
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "Ghostscript failed on the site's PostScript template";
    return false;
  }
  if (!ReadMemoryFile(out.get(), kMaxPageBytes, page) || page.empty()) {
    error = "Ghostscript made no page (or one over 256 MiB) of the site's template";
    return false;
  }
  return true;
}

}  // namespace mc::tools
