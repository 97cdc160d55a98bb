// The built program under an address-space limit (RLIMIT_AS, as `ulimit -v` sets it): whatever
// allocation fails, the run exits 0 silently, releases its guard and clears the published name,
// leaves no part of a page, and publishes either no page or the page an unlimited run prints
// (without the logo when the logo could not be loaded within the limit).
// The limits tried reach from where the program can just start to where the whole job fits.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/full_job.h"
#include "tests/support/job_file.h"
#include "tests/support/registry_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

constexpr rlim_t kKib = 1024;
const std::string kZeroName(520, '0');

// A page's bytes without the lines that carry the time it was written (pdf, ps).
std::string Stable(const std::string& page) {
  std::istringstream lines(page);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("CreationDate") == std::string::npos) out += line + "\n";
  }
  return out;
}

struct LimitedRun {
  bool started = false;  // the program got past loading its libraries
  mctest::ProgramResult result;
  std::optional<std::string> page;  // the published page, when there is one
  bool part_left = false;
};

class MemoryLimitE2e : public ::testing::Test {
 protected:
  LimitedRun Run(rlim_t limit) {
    fs::remove_all(root_ / "Temp");
    mctest::RunOptions options;
    options.environment = {mctest::kFixedTime};
    options.address_space_limit = limit;
    LimitedRun run;
    run.result = mctest::RunProgram("makecover", {"Fax1!VZ 5220DX (FAX) Driver"}, options);
    // The dynamic loader's own refusal comes before the program.
    run.started = run.result.err.find("error while loading shared libraries") == std::string::npos;
    const std::vector<fs::path> pages = mctest::FilesEndingWith(root_ / "Temp", ".tmp1");
    if (pages.size() == 1) run.page = Stable(mctest::ReadWholeFile(pages[0]));
    run.part_left = !mctest::FilesEndingWith(root_ / "Temp", ".part").empty();
    EXPECT_LE(pages.size(), 1u);
    return run;
  }

  // The smallest limit in KiB steps at which the run prints `reference`.
  rlim_t SmallestFittingLimit(const std::string& reference) {
    rlim_t low = 1024 * kKib, high = 1024 * 1024 * kKib;
    while (high - low > kKib) {
      const rlim_t middle = low + (high - low) / 2 / kKib * kKib;
      const LimitedRun run = Run(middle);
      (run.page == reference ? high : low) = middle;
    }
    return high;
  }

  mctest::TempRoot root_;
};

TEST_F(MemoryLimitE2e, UnderEveryLimitThePageIsWholeOrAbsentAndTheGuardIsFree) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not run under an address-space limit";
#endif
  ASSERT_EQ(mctest::WriteFullJob(root_, 200).exit_code, 0);
  for (const char* format : {"png", "tiff-g4", "tiff-g3", "pdf", "ps"}) {
    SCOPED_TRACE(format);
    fs::remove(root_ / "printers.ini");
    mctest::AddPrinter(root_.path(), "Fax1", format);
    const LimitedRun unlimited = Run(RLIM_INFINITY);
    ASSERT_TRUE(unlimited.page.has_value());
    const std::string reference = *unlimited.page;
    // A logo that cannot be loaded within the limit is left out, as one that is not there.
    fs::rename(root_ / "logo.bmp", root_ / "logo.away");
    const LimitedRun no_logo = Run(RLIM_INFINITY);
    fs::rename(root_ / "logo.away", root_ / "logo.bmp");
    ASSERT_TRUE(no_logo.page.has_value());
    ASSERT_NE(*no_logo.page, reference);
    const rlim_t fits = SmallestFittingLimit(reference);
    int without_page = 0;
    // From 1.5 MiB below the smallest limit that fits, in steps of 16 KiB.
    for (rlim_t limit = fits - 1536 * kKib; limit <= fits; limit += 16 * kKib) {
      SCOPED_TRACE(std::to_string(limit / kKib) + " KiB");
      const LimitedRun run = Run(limit);
      if (!run.started) continue;
      EXPECT_EQ(run.result.exit_code, 0) << "signal " << run.result.term_signal;
      EXPECT_EQ(run.result.out + run.result.err, "");
      EXPECT_FALSE(run.part_left);
      if (run.page) {
        EXPECT_TRUE(*run.page == reference || *run.page == *no_logo.page)
            << "a page other than the one drawn was published";
      } else {
        ++without_page;
      }
      const std::string doing = mctest::QueryValue("DoingCP");
      EXPECT_TRUE(doing == "00" || doing.empty()) << doing;
      const std::string name = mctest::QueryValue("CurrentCoverPageFilesName");
      EXPECT_TRUE(name == kZeroName || name.empty()) << name;
    }
    EXPECT_GT(without_page, 0) << "no limit tried was too small for the page";
  }
}

}  // namespace
