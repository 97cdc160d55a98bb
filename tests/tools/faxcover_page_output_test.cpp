// makecover-faxcover's -o, which writes as a shell's `>` does: into a FIFO or a device as it is, a
// regular file replaced whole or not at all with its mode kept, any valid name, nothing left
// beside the target whatever fails or kills the run; and a run blocked on a FIFO ends on the
// signals that end a shell's commands. The programs run as an unprivileged user where the tests
// run as root, so that no run can replace a system file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_bounded.h"
#include "tests/support/run_program.h"
#include "tests/support/running_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_root.h"
#include "tools/makecover-faxcover/message_text.h"
#include "tools/makecover-faxcover/page_output.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kJob = {"-n", "+1 555 0100", "-t", "Bob Receiver", "-s", "a4"};

std::vector<std::string> ToFile(const fs::path& target) {
  std::vector<std::string> args = kJob;
  args.insert(args.end(), {"-o", target.string()});
  return args;
}

// The page without its creation date (the PostScript writer's clock, which no test fixes).
std::string Undated(std::string page) {
  const std::size_t at = page.find("%%CreationDate: ");
  if (at != std::string::npos) page.erase(at, page.find('\n', at) - at);
  return page;
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
  return names;
}

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

void WriteFile(const fs::path& path, const std::string& bytes, mode_t mode) {
  std::ofstream(path, std::ios::binary) << bytes;
  ::chmod(path.c_str(), mode);
}

// The bytes of every file of `folder` (named or not) that the process `pid` holds open.
std::vector<std::string> HeldFiles(pid_t pid, const fs::path& folder) {
  std::vector<std::string> held;
  const fs::path fds = fs::path("/proc") / std::to_string(pid) / "fd";
  for (const auto& fd : fs::directory_iterator(fds)) {
    std::error_code error;
    const std::string target = fs::read_symlink(fd.path(), error).string();
    if (!error && target.starts_with(folder.string() + "/")) {
      held.push_back(mctest::ReadWholeFile(fd.path()));
    }
  }
  return held;
}

// A umask for the scope.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

// Reads a FIFO to its end in a thread of its own, from its construction to Bytes(). Its end is
// opened at once (no writer needed), so that it is the FIFO's reader whatever then becomes of the
// name.
class FifoReader {
 public:
  explicit FifoReader(const fs::path& fifo)
      : fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), thread_([this] {
          // Until a writer has come, poll() does not report the FIFO's end.
          pollfd watch{fd_, POLLIN, 0};
          while (fd_ >= 0 && ::poll(&watch, 1, -1) >= 0) {
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
            if (n > 0) bytes_.append(buffer, static_cast<std::size_t>(n));
          }
        }) {}
  ~FifoReader() {
    End();
    if (fd_ >= 0) ::close(fd_);
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // What the writers wrote, once they are gone. A writer that never came is stood in for by an
  // empty one of our own, so that the FIFO ends.
  const std::string& Bytes() {
    End();
    return bytes_;
  }

 private:
  void End() {
    if (!thread_.joinable()) return;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    const int writer = ::open(self.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
    thread_.join();
  }

  int fd_;
  std::string bytes_;
  std::thread thread_;
};

class FaxcoverPageOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home_);
    fs::create_directories(out_);
    runner_.environment = {"HOME=" + home_.string(),
                           "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                           "XDG_CACHE_HOME=" + (root_ / "cache").string(), "LC_ALL=C.UTF-8",
                           "MAKECOVER_TEST_LOCAL_TIME=2026-03-04 05:06:07"};
    runner_.Own(root_.path());
    const mctest::ProgramResult page = mctest::RunBounded("makecover-faxcover", kJob, runner_);
    ASSERT_EQ(page.exit_code, 0) << page.err;
    ASSERT_EQ(page.out.rfind("%!PS-Adobe-3.0", 0), 0u);
    page_ = Undated(page.out);
  }

  mctest::ProgramResult Run(const fs::path& target) {
    runner_.Own(root_.path());
    return mctest::RunBounded("makecover-faxcover", ToFile(target), runner_);
  }

  mctest::TempRoot root_;
  fs::path home_ = root_ / "home";
  fs::path out_ = root_ / "out";
  mctest::Runner runner_ = mctest::Runner::Unprivileged();
  std::string page_;  // the job's page, as standard output gets it, undated
};

// A regular file, new or there, gets the page whole with the mode a shell's `>` leaves it; links
// to it stay; any name a folder can hold works.
TEST_F(FaxcoverPageOutputTest, ARegularFileGetsThePageWithTheModeARedirectionLeaves) {
  const std::string longest(255, 'p');
  struct Case {
    const char* what;
    std::function<void()> set_up;
    std::string target;   // the -o name, in the output folder
    std::string written;  // the file that holds the page then
    mode_t mode;          // its permissions
    std::set<std::string> entries;
    std::string link;  // what `target` still links to ("": no link)
  };
  const Case cases[] = {
      {"a new file: 0666 less the umask", [] {}, "page.ps", "page.ps", 0640, {"page.ps"}, ""},
      {"an existing 0600 file keeps 0600",
       [&] { WriteFile(out_ / "page.ps", "old data", 0600); },
       "page.ps",
       "page.ps",
       0600,
       {"page.ps"},
       ""},
      {"an existing 0604 file keeps 0604",
       [&] { WriteFile(out_ / "page.ps", "old data", 0604); },
       "page.ps",
       "page.ps",
       0604,
       {"page.ps"},
       ""},
      {"a name of 255 bytes, new", [] {}, longest, longest, 0640, {longest}, ""},
      {"a name of 255 bytes, there",
       [&] { WriteFile(out_ / longest, "old", 0600); },
       longest,
       longest,
       0600,
       {longest},
       ""},
      {"a link to a 0600 file: the file gets the page, the link stays",
       [&] {
         WriteFile(out_ / "real.ps", "old data", 0600);
         fs::create_symlink("real.ps", out_ / "page.ps");
       },
       "page.ps",
       "real.ps",
       0600,
       {"page.ps", "real.ps"},
       "real.ps"},
      {"a link through a link to a file in another folder",
       [&] {
         fs::create_directories(root_ / "elsewhere");
         WriteFile(root_ / "elsewhere" / "real.ps", "old data", 0600);
         fs::create_symlink("../elsewhere/real.ps", out_ / "hop.ps");
         fs::create_symlink("hop.ps", out_ / "page.ps");
       },
       "page.ps",
       "../elsewhere/real.ps",
       0600,
       {"page.ps", "hop.ps"},
       "hop.ps"},
      {"a link that leads nowhere: the name it leads to is made",
       [&] { fs::create_symlink("made.ps", out_ / "page.ps"); },
       "page.ps",
       "made.ps",
       0640,
       {"page.ps", "made.ps"},
       "made.ps"},
  };
  const ScopedUmask umask(027);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out_);
    fs::remove_all(root_ / "elsewhere");
    fs::create_directories(out_);
    c.set_up();
    const mctest::ProgramResult r = Run(out_ / c.target);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    const fs::path written = out_ / c.written;
    EXPECT_TRUE(S_ISREG(ModeOf(written)));
    EXPECT_EQ(ModeOf(written) & 07777, c.mode);
    EXPECT_TRUE(Undated(mctest::ReadWholeFile(written)) == page_);
    EXPECT_EQ(Entries(out_), c.entries);
    if (!c.link.empty()) {
      ASSERT_TRUE(fs::is_symlink(out_ / c.target));
      EXPECT_EQ(fs::read_symlink(out_ / c.target), c.link);
    }
  }
  // "-" is standard output, wherever the run is.
  std::vector<std::string> args = {"-c", "cd \"$0\" && p=$1 && shift && exec \"$p\" \"$@\"",
                                   out_.string(),
                                   (mctest::BinDir() / "makecover-faxcover").string()};
  fs::remove_all(out_);
  fs::create_directories(out_);
  args.insert(args.end(), kJob.begin(), kJob.end());
  args.insert(args.end(), {"-o", "-"});
  const mctest::ProgramResult dash = mctest::RunProgram("/bin/sh", args);
  ASSERT_EQ(dash.exit_code, 0) << dash.err;
  EXPECT_TRUE(dash.out.rfind("%!PS-Adobe-3.0", 0) == 0);
  EXPECT_TRUE(Entries(out_).empty());
}

// The file replaced keeps its owner and group (a root run writing a user's file).
TEST_F(FaxcoverPageOutputTest, TheFileReplacedKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the root user can make another user's file";
  const fs::path target = out_ / "page.ps";
  WriteFile(target, "old data", 0640);
  ASSERT_EQ(::chown(target.c_str(), 4242, 4343), 0);
  std::vector<std::string> args = kJob;
  args.insert(args.end(), {"-o", target.string()});
  mctest::Runner as_root;
  as_root.environment = runner_.environment;
  const mctest::ProgramResult r = mctest::RunBounded("makecover-faxcover", args, as_root);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4343u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(Undated(mctest::ReadWholeFile(target)) == page_);
  EXPECT_EQ(Entries(out_), std::set<std::string>{"page.ps"});
}

// A FIFO or a device is written into as it is and stays what it was.
TEST_F(FaxcoverPageOutputTest, AFifoOrADeviceIsWrittenIntoAndNeverReplaced) {
  struct Case {
    const char* what;
    bool link;  // -o names a link to the FIFO
  };
  for (const Case c : {Case{"a FIFO with a reader", false}, Case{"a link to a FIFO", true}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out_);
    fs::create_directories(out_);
    const fs::path fifo = out_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    if (c.link) fs::create_symlink("pipe", out_ / "link");
    FifoReader reader(fifo);
    const mctest::ProgramResult r = Run(c.link ? out_ / "link" : fifo);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(Undated(reader.Bytes()) == page_);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    const std::set<std::string> expected =
        c.link ? std::set<std::string>{"pipe", "link"} : std::set<std::string>{"pipe"};
    EXPECT_EQ(Entries(out_), expected);
    if (c.link) {
      EXPECT_TRUE(fs::is_symlink(out_ / "link"));
    }
  }
  // /dev/null, by a user that could not replace it if the run tried: it stays the device.
  struct stat before {};
  ASSERT_EQ(::stat("/dev/null", &before), 0);
  ASSERT_TRUE(S_ISCHR(before.st_mode));
  mctest::Runner unprivileged = runner_;
  if (::geteuid() == 0) {
    ASSERT_TRUE(unprivileged.switch_user);
  }
  const mctest::ProgramResult r =
      mctest::RunBounded("makecover-faxcover", ToFile("/dev/null"), unprivileged);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  struct stat after {};
  ASSERT_EQ(::stat("/dev/null", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

// A run that cannot write says so in one line, exits 1 and leaves every folder as it was: an
// existing file keeps its bytes.
TEST_F(FaxcoverPageOutputTest, AFailedWriteSaysWhyAndLeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    std::function<void()> set_up;
    fs::path target;
    const char* reason;
  };
  const Case cases[] = {
      {"a folder that does not exist", [] {}, out_ / "missing" / "page.ps",
       "No such file or directory"},
      {"a read-only folder",
       [&] {
         fs::create_directories(out_ / "ro");
         ::chmod((out_ / "ro").c_str(), 0555);
       },
       out_ / "ro" / "page.ps", "Permission denied"},
      {"a file the user may not write", [&] { WriteFile(out_ / "page.ps", "old data", 0444); },
       out_ / "page.ps", "Permission denied"},
      {"a folder at the name", [&] { fs::create_directories(out_ / "page.ps"); }, out_ / "page.ps",
       "Is a directory"},
      {"a device that takes no byte", [] {}, "/dev/full", "No space left on device"},
      {"a link that loops", [&] { fs::create_symlink("page.ps", out_ / "page.ps"); },
       out_ / "page.ps", "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out_);
    fs::create_directories(out_);
    c.set_up();
    const std::set<std::string> entries = Entries(out_);
    std::error_code no_file;
    const bool had_file = fs::is_regular_file(out_ / "page.ps", no_file);
    const mctest::ProgramResult r = Run(c.target);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "makecover-faxcover: -o: cannot write " +
                         mc::tools::Quoted(c.target.string()) + ": " + c.reason + "\n");
    EXPECT_EQ(Entries(out_), entries);
    if (fs::is_directory(out_ / "ro")) {
      EXPECT_TRUE(Entries(out_ / "ro").empty());
    }
    if (had_file) {
      EXPECT_EQ(mctest::ReadWholeFile(out_ / "page.ps"), "old data");
    }
  }
}

// A run killed, or ended by a signal, with its page whole in its temporary file and not yet named
// leaves nothing: the file has no name then.
TEST_F(FaxcoverPageOutputTest, ARunEndedBeforeItsPageIsNamedLeavesNoFile) {
  for (const bool existing : {false, true}) {
    for (const int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(existing ? "replacing a file, " : "a new file, ") +
                   ::strsignal(signal));
      fs::remove_all(out_);
      fs::create_directories(out_);
      if (existing) WriteFile(out_ / "page.ps", "old data", 0600);
      const std::set<std::string> entries = Entries(out_);
      mctest::RunOptions options;
      options.environment = runner_.environment;
      options.environment.push_back("MAKECOVER_FAXCOVER_TEST_STOP=naming");
      mctest::RunningProgram run("makecover-faxcover", ToFile(out_ / "page.ps"), options);
      ASSERT_TRUE(run.WaitForStop());
      // The page is whole in a file of the output folder that the run holds open.
      const std::vector<std::string> held = HeldFiles(run.pid(), out_);
      ASSERT_EQ(held.size(), 1u);
      EXPECT_TRUE(Undated(held[0]) == page_);
      ::kill(run.pid(), signal);
      ::kill(run.pid(), SIGCONT);
      const mctest::ProgramResult r = run.Wait();
      EXPECT_EQ(r.term_signal, signal);
      EXPECT_EQ(Entries(out_), entries);
      if (existing) {
        EXPECT_EQ(mctest::ReadWholeFile(out_ / "page.ps"), "old data");
      }
    }
  }
}

// A run blocked on a FIFO - fontconfig opening the user's settings file that is a FIFO no one
// writes, or the -o FIFO whose reader reads nothing - ends on SIGTERM, SIGINT and SIGHUP and
// leaves no file.
TEST_F(FaxcoverPageOutputTest, ARunBlockedOnAFifoEndsOnTermIntAndHupAndLeavesNothing) {
  const fs::path config = root_ / "fifo-config";
  fs::create_directories(config / "fontconfig");
  const fs::path settings = config / "fontconfig" / "fonts.conf";
  ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  const fs::path output_fifo = out_ / "pipe";
  ASSERT_EQ(::mkfifo(output_fifo.c_str(), 0600), 0);
  for (const bool on_output : {false, true}) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(on_output ? "the -o FIFO, " : "fontconfig's settings, ") +
                   ::strsignal(signal));
      mctest::RunOptions options;
      options.environment = runner_.environment;
      int held = -1;  // our end of the FIFO the run is blocked on
      if (on_output) {
        // Our reader is there first and reads nothing; a small pipe fills with the page's start.
        held = ::open(output_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ::fcntl(held, F_SETPIPE_SZ, 4096);
      } else {
        std::erase_if(options.environment,
                      [](const std::string& e) { return e.starts_with("XDG_CONFIG_HOME="); });
        options.environment.push_back("XDG_CONFIG_HOME=" + config.string());
      }
      const fs::path target = on_output ? output_fifo : out_ / "page.ps";
      mctest::RunningProgram run("makecover-faxcover", ToFile(target), options);
      // Blocked: fontconfig is in its open of the settings FIFO (which our writer's open, kept
      // open, turns into a read that waits), or the -o FIFO is full.
      bool blocked = false;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!blocked && run.Running() && std::chrono::steady_clock::now() < deadline) {
        if (on_output) {
          int queued = 0;
          blocked = ::ioctl(held, FIONREAD, &queued) == 0 && queued >= ::fcntl(held, F_GETPIPE_SZ);
        } else {
          held = ::open(settings.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          blocked = held >= 0;
        }
        if (!blocked) ::usleep(2000);
      }
      EXPECT_TRUE(blocked) << "the run did not block on the FIFO";
      const mctest::ProgramResult r = run.Signal(signal);
      if (held >= 0) ::close(held);
      EXPECT_EQ(r.term_signal, signal);
      EXPECT_FALSE(r.timed_out);
      EXPECT_EQ(Entries(out_), std::set<std::string>{"pipe"});
      EXPECT_TRUE(S_ISFIFO(ModeOf(output_fifo)));
    }
  }
}

// Where the file system has no unnamed files, a hidden file of a short name beside the target
// carries the page: the same results, and nothing left when naming fails.
TEST(PageOutputTest, AHiddenTemporaryFileGivesTheSameResultsAndIsNeverLeft) {
  const mctest::TempRoot root;
  const fs::path folder = root / "out";
  const std::string longest(255, 'q');
  const ScopedUmask umask(022);
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "hidden temporary file");
    struct Case {
      const char* what;
      std::string name;
      bool existing;
      mode_t mode;
    };
    for (const Case& c :
         {Case{"new", "page.ps", false, 0644}, Case{"there", "page.ps", true, 0600},
          Case{"255 bytes", longest, false, 0644}, Case{"255 bytes, there", longest, true, 0600}}) {
      SCOPED_TRACE(c.what);
      fs::remove_all(folder);
      fs::create_directories(folder);
      if (c.existing) WriteFile(folder / c.name, "old data", 0600);
      mc::tools::PageOutputOptions options;
      options.unnamed_temporary = unnamed;
      std::string error;
      ASSERT_TRUE(
          mc::tools::WritePage((folder / c.name).string(), "the page bytes", options, error))
          << error;
      EXPECT_EQ(mctest::ReadWholeFile(folder / c.name), "the page bytes");
      EXPECT_EQ(ModeOf(folder / c.name) & 07777, c.mode);
      EXPECT_EQ(Entries(folder), std::set<std::string>{c.name});
    }
    // A folder put at the name before the page is named: the name is refused, nothing is left.
    fs::remove_all(folder);
    fs::create_directories(folder);
    mc::tools::PageOutputOptions options;
    options.unnamed_temporary = unnamed;
    options.before_naming = [&] { fs::create_directories(folder / "page.ps"); };
    std::string error;
    EXPECT_FALSE(mc::tools::WritePage((folder / "page.ps").string(), "the page", options, error));
    EXPECT_EQ(error, "-o: cannot write " + mc::tools::Quoted((folder / "page.ps").string()) +
                         ": Is a directory");
    EXPECT_EQ(Entries(folder), std::set<std::string>{"page.ps"});
    EXPECT_TRUE(fs::is_empty(folder / "page.ps"));
  }
}

}  // namespace
