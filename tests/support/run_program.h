// Runs a built program the way the driver or a person would and captures what it printed.
//
// Every run has a time limit (RunOptions::timeout, 60 s unless the caller asks for another). The
// program runs in a process group of its own; a program that is still running at the limit is
// killed with its whole group and reaped, the result says it timed out, and the test fails with
// a message that names the program and the limit.
#ifndef MAKECOVER_TESTS_SUPPORT_RUN_PROGRAM_H_
#define MAKECOVER_TESTS_SUPPORT_RUN_PROGRAM_H_

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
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
std::filesystem::path BinDir();

// The whole file's bytes; "" when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// Runs BinDir()/program (or `program` itself when it is an absolute path) with `args`, stdin from
// /dev/null, in the current environment, within options.timeout.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const RunOptions& options = {});

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_RUN_PROGRAM_H_
