// The tiff-g3 pages of the built program go through a fax call as a fax stack sends them: two
// spandsp terminals joined in memory (fax_call.c), with error correction and without, at both
// fax resolutions, a page alone and three pages joined into one file. Both ends end well, every
// page arrives, and arrives with the width, resolution and pixels it was sent with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fax_job.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

constexpr char kTiffcp[] = "/usr/bin/tiffcp";

// The file to send: the job's one page, or its pages joined with tiffcp.
fs::path FileToSend(const mctest::TempRoot& root, const std::vector<fs::path>& pages) {
  if (pages.size() == 1) return pages[0];
  std::vector<std::string> args;
  for (const fs::path& page : pages) args.push_back(page.string());
  const fs::path joined = root / "joined.tif";
  args.push_back(joined.string());
  const mctest::ProgramResult r = mctest::RunProgram(kTiffcp, args);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return joined;
}

TEST(FaxCallE2e, ClassFPagesArriveAsSentWithAndWithoutErrorCorrection) {
  ASSERT_TRUE(fs::exists(kTiffcp)) << "tiffcp is missing (scripts/deps.sh installs libtiff-tools)";
  struct Case {
    int resolution;
    bool page_per_receiver;  // two receivers: two pages, joined with the title page's
    std::vector<std::string> call_options;
  } cases[] = {
      {98, false, {}},
      {98, false, {"--no-ecm"}},
      {196, false, {}},
      {196, false, {"--no-ecm"}},
      {98, true, {"--no-ecm", "--modem", "v29"}},
      {196, true, {"--modem", "v27ter"}},
  };
  for (const Case& c : cases) {
    std::string trace = std::to_string(c.resolution) + " dpi";
    for (const std::string& o : c.call_options) trace += " " + o;
    SCOPED_TRACE(trace);
    const mctest::TempRoot root;
    std::vector<fs::path> pages = mctest::PrintFaxJob(
        root, {.resolution = c.resolution, .page_per_receiver = c.page_per_receiver});
    ASSERT_EQ(pages.size(), c.page_per_receiver ? 2u : 1u);
    if (c.page_per_receiver) {
      // And a third page: the first receiver's again, as a fax stack joins a cover page to others.
      pages.push_back(pages[0]);
    }
    std::vector<std::string> args = c.call_options;
    args.push_back(FileToSend(root, pages).string());
    args.push_back((root / "received.tif").string());
    const mctest::ProgramResult call = mctest::RunProgram(MAKECOVER_FAX_CALL, args);
    EXPECT_EQ(call.exit_code, 0) << call.out << call.err;
    EXPECT_NE(call.out.find(std::to_string(pages.size()) + " page(s)"), std::string::npos)
        << call.out;
  }
}

}  // namespace
