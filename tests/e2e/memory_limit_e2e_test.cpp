// The built program under an address-space limit (RLIMIT_AS, as `ulimit -v` sets it): whatever
// allocation fails, the run exits 0 silently (no signal ends it), leaves no part of a page, and
// publishes either no page or the page an unlimited run prints (without the logo when the logo
// could not be loaded within the limit). The printer's key is left at rest (the guard free and no
// page name), or, when its writes failed for good, set as a run that died leaves it: never a page
// name under a free guard, and the next run takes such a guard over and prints.
// The limits tried reach, in steps of 32 KiB, from where the dynamic loader can just start the
// program (the libraries' start-up and the first allocations lie there) to where the whole job
// fits, for every format with the logo, and for the vector formats without it too.
// makecover-faxcover under the same limits writes the whole page or fails with one line, the
// reason, and never blames the input for memory it could not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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
// Where the searches for limits start. Below some limit the dynamic loader cannot map the
// program's libraries and says so; further down the kernel cannot even map the program's image
// (an exec that fails that late ends the child with SIGSEGV before any of the program runs).
constexpr rlim_t kSearchFrom = 4096 * kKib;

// The dynamic loader's own refusals, which come before the program.
bool LoaderRefused(const std::string& err) {
  return err.find("error while loading shared libraries") != std::string::npos ||
         err.find("cannot allocate TLS data structures") != std::string::npos;
}

// The smallest limit in KiB steps at which the program gets past the dynamic loader, below
// `fits`: from a limit at which the loader refuses (`refused` runs the program under a limit),
// the edge above it.
rlim_t FirstStartingLimit(rlim_t fits, const std::function<bool(rlim_t)>& refused) {
  rlim_t low = kSearchFrom;
  while (low < fits && !refused(low)) low += 256 * kKib;
  rlim_t high = fits;
  while (high - low > kKib) {
    const rlim_t middle = low + (high - low) / 2 / kKib * kKib;
    (refused(middle) ? low : high) = middle;
  }
  return high;
}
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
    // The dynamic loader's own refusals come before the program.
    run.started =
        run.result.err.find("error while loading shared libraries") == std::string::npos &&
        run.result.err.find("cannot allocate TLS data structures") == std::string::npos;
    const std::vector<fs::path> pages = mctest::FilesEndingWith(root_ / "Temp", ".tmp1");
    if (pages.size() == 1) run.page = Stable(mctest::ReadWholeFile(pages[0]));
    run.part_left = !mctest::FilesEndingWith(root_ / "Temp", ".part").empty();
    EXPECT_LE(pages.size(), 1u);
    return run;
  }

  // The smallest limit in KiB steps at or above `low` at which `reached` holds for the run.
  template <class Reached>
  rlim_t SmallestLimit(rlim_t low, Reached reached) {
    rlim_t high = 1024 * 1024 * kKib;
    while (high - low > kKib) {
      const rlim_t middle = low + (high - low) / 2 / kKib * kKib;
      (reached(Run(middle)) ? high : low) = middle;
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
  struct Case {
    const char* format;
    bool logo;  // the job's logo file is there
  };
  const Case cases[] = {{"png", true}, {"tiff-g4", true}, {"tiff-g3", true}, {"pdf", true},
                        {"ps", true},  {"pdf", false},    {"ps", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + (c.logo ? " with the logo" : " without the logo"));
    fs::remove(root_ / "printers.ini");
    mctest::AddPrinter(root_.path(), "Fax1", c.format);
    // A logo that cannot be loaded within the limit is left out, as one that is not there.
    fs::rename(root_ / "logo.bmp", root_ / "logo.away");
    const LimitedRun no_logo = Run(RLIM_INFINITY);
    fs::rename(root_ / "logo.away", root_ / "logo.bmp");
    ASSERT_TRUE(no_logo.page.has_value());
    const LimitedRun unlimited = Run(RLIM_INFINITY);
    ASSERT_TRUE(unlimited.page.has_value());
    ASSERT_NE(*no_logo.page, *unlimited.page);
    if (!c.logo) fs::rename(root_ / "logo.bmp", root_ / "logo.away");
    const std::string reference = c.logo ? *unlimited.page : *no_logo.page;
    const rlim_t fits =
        SmallestLimit(kSearchFrom, [&](const LimitedRun& run) { return run.page == reference; });
    const rlim_t starts =
        FirstStartingLimit(fits, [this](rlim_t limit) { return !Run(limit).started; });
    ASSERT_LT(starts, fits);
    int without_page = 0;
    for (rlim_t limit = starts - 64 * kKib; limit <= fits; limit += 32 * kKib) {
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
      const std::string name = mctest::QueryValue("CurrentCoverPageFilesName");
      if (doing == "00" || doing.empty()) {
        EXPECT_TRUE(name == kZeroName || name.empty())
            << "a page name under a free guard: " << name;
        continue;
      }
      EXPECT_EQ(doing, "01");
      const LimitedRun next = Run(RLIM_INFINITY);
      EXPECT_TRUE(next.page == reference) << "the next run did not take the guard over";
      EXPECT_EQ(mctest::QueryValue("DoingCP"), "00");
      EXPECT_EQ(mctest::QueryValue("CurrentCoverPageFilesName"), kZeroName);
    }
    EXPECT_GT(without_page, 0) << "no limit tried was too small for the page";
    if (!c.logo) fs::rename(root_ / "logo.away", root_ / "logo.bmp");
  }
}

// The page makecover-faxcover writes to standard output for `format`, under `limit`.
struct FrontEndRun {
  bool started = false;
  mctest::ProgramResult result;
};

FrontEndRun RunFrontEnd(const fs::path& logo, const char* format, rlim_t limit) {
  mctest::RunOptions options;
  options.environment = {mctest::kFixedTime};
  options.address_space_limit = limit;
  FrontEndRun run;
  run.result = mctest::RunProgram("makecover-faxcover",
                                  {"-n", "+44 20 7946 0001", "-t", "Charles Babbage", "-f",
                                   "Ada Lovelace", "-c", "Please find the quotation attached.",
                                   "-s", "a4", "--logo", logo.string(), "--format", format},
                                  options);
  run.started = !LoaderRefused(run.result.err);
  return run;
}

TEST(FaxcoverMemoryLimit, UnderEveryLimitTheWholePageOrOneLineThatSaysWhy) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not run under an address-space limit";
#endif
  mctest::TempRoot root;
  const fs::path logo = root / "logo.bmp";
  mctest::WriteBytes(logo, mctest::LogoBmp());
  for (const char* format : {"ps", "pdf"}) {
    SCOPED_TRACE(format);
    const FrontEndRun unlimited = RunFrontEnd(logo, format, RLIM_INFINITY);
    ASSERT_EQ(unlimited.result.exit_code, 0) << unlimited.result.err;
    const std::string reference = Stable(unlimited.result.out);
    const auto smallest = [&](auto reached) {
      rlim_t low = kSearchFrom, high = 1024 * 1024 * kKib;
      while (high - low > kKib) {
        const rlim_t middle = low + (high - low) / 2 / kKib * kKib;
        (reached(RunFrontEnd(logo, format, middle)) ? high : low) = middle;
      }
      return high;
    };
    const rlim_t fits = smallest([&](const FrontEndRun& run) {
      return run.result.exit_code == 0 && Stable(run.result.out) == reference;
    });
    const rlim_t starts = FirstStartingLimit(
        fits, [&](rlim_t limit) { return !RunFrontEnd(logo, format, limit).started; });
    ASSERT_LT(starts, fits);
    int failed = 0;
    for (rlim_t limit = starts - 64 * kKib; limit <= fits; limit += 32 * kKib) {
      SCOPED_TRACE(std::to_string(limit / kKib) + " KiB");
      const FrontEndRun run = RunFrontEnd(logo, format, limit);
      if (!run.started) continue;
      ASSERT_EQ(run.result.term_signal, 0);
      if (run.result.exit_code == 0) {
        EXPECT_EQ(Stable(run.result.out), reference);
        EXPECT_EQ(run.result.err, "");
        continue;
      }
      ++failed;
      EXPECT_EQ(run.result.exit_code, 1) << run.result.err;  // not the input's fault
      EXPECT_EQ(run.result.out, "");
      EXPECT_TRUE(run.result.err.starts_with("makecover-faxcover: ")) << run.result.err;
      EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1)
          << run.result.err;
      EXPECT_EQ(run.result.err.find("code page"), std::string::npos) << run.result.err;
    }
    EXPECT_GT(failed, 0) << "no limit tried was too small for the page";
  }
}

}  // namespace
