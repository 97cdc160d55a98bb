// The test runner's program runs: what it reports of a program's end and output, and the time
// limit that ends a program (with everything it started) which would otherwise hang a test.
#include "tests/support/run_program.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>

namespace mctest {
namespace {

TEST(RunProgramTest, ReportsHowTheProgramEndedAndWhatItPrinted) {
  struct Case {
    const char* script;
    int exit_code, term_signal;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {"echo out; echo err >&2", 0, 0, "out\n", "err\n"},
      {"exit 3", 3, 0, "", ""},
      {"echo before; kill -SEGV $$", -1, SIGSEGV, "before\n", ""},
      {"cat; echo done", 0, 0, "done\n", ""},  // stdin is empty, not the test's own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const ProgramResult r = RunProgram("/bin/sh", {"-c", c.script});
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.term_signal, c.term_signal);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(RunProgram("no-such-program-here", {}).exit_code, 127);
}

// True when process `pid` has ended (gone or a zombie) or has SIGKILL pending: it cannot run on.
bool EndedOrBeingKilled(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  if (!status) return true;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("State:", 0) == 0 && line.find_first_of("ZX", 6) != std::string::npos) {
      return true;
    }
    if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
      const unsigned long long pending = std::stoull(line.substr(7), nullptr, 16);
      if ((pending & (1ULL << (SIGKILL - 1))) != 0) return true;
    }
  }
  return false;
}

TEST(RunProgramTest, AProgramPastItsTimeLimitIsKilledWithWhatItStartedAndTheTestFails) {
  ProgramResult r;
  // The script starts a second process that ignores the usual stop signals, names it, and waits.
  const std::string script = "(trap '' TERM HUP INT; exec sleep 300) & echo $!; wait";
  EXPECT_NONFATAL_FAILURE(r = RunProgram("/bin/sh", {"-c", script},
                                         RunOptions{.timeout = std::chrono::milliseconds(300)}),
                          "did not end within 300 ms; its process group was killed");
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.exit_code, -1);
  EXPECT_EQ(r.term_signal, SIGKILL);
  ASSERT_FALSE(r.out.empty());
  const std::string started = r.out.substr(0, r.out.find('\n'));
  EXPECT_TRUE(EndedOrBeingKilled(started)) << "process " << started << " outlived the run";
}

}  // namespace
}  // namespace mctest
