// The built program under a file-size limit (RLIMIT_FSIZE, as `ulimit -f` sets it): a page that
// outgrows the limit is abandoned like any page whose write failed. The run ends normally, its
// partial job file is gone, no page appears under the published name, the name is cleared and
// the guard released.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/job_file.h"
#include "tests/support/registry_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using mctest::RunProgram;

const std::string kZeroName(520, '0');

std::string Value(const std::string& name) { return mctest::QueryValue(name); }

void SetValue(const std::string& name, const std::string& hex) {
  ASSERT_TRUE(mctest::SetBinaryValue(name, hex));
}

// Every file in the temporary folder whose name ends with `suffix` (hidden ones included).
std::vector<fs::path> TempFiles(const mctest::TempRoot& root, const std::string& suffix) {
  return mctest::FilesEndingWith(root / "Temp", suffix);
}

TEST(FileSizeLimitTest, APageOverTheLimitIsAbandonedAndTheRunEndsCleanly) {
  struct Case {
    const char* format;
    const char* printer_lines;
    std::int16_t paper;  // square paper, tenths of a millimetre
    rlim_t limit;
    // The registry needs about 32 KiB (its shared-memory index); under a smaller limit its
    // writes fail too, and the run must then leave it as it was.
    bool registry_writable;
  };
  // A blank A4 page takes about 540 bytes as TIFF G4 and 190 as records, far less than the
  // registry needs; a blank 600 mm square page takes about 52 KB as colour PNG.
  const Case kCases[] = {
      {"png", "Color=1\n", 6000, 48 * 1024, true},
      {"tiff-g4", "", 2100, 128, false},
      {"records", "", 2100, 128, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    mctest::TempRoot root;
    mctest::AddPrinter(root.path(), "Fax1", c.format, c.printer_lines);
    mctest::Job job;
    job.paper_width = c.paper;
    job.paper_length = c.paper;
    job.paper_size = 256;  // custom size
    mctest::WriteBytes(root / "AppData" / "Fax1-FAX_INFO.dat", job.Bytes());

    // Without the limit the same job prints a page larger than the limit.
    ASSERT_EQ(RunProgram("makecover", {"Fax1!x"}).exit_code, 0);
    const std::vector<fs::path> unlimited = TempFiles(root, ".tmp1");
    ASSERT_EQ(unlimited.size(), 1u);
    EXPECT_GT(fs::file_size(unlimited[0]), c.limit);
    fs::remove_all(root / "Temp");

    // A guard left by a dead run and a stale name: a run that can write the registry takes the
    // guard over and clears both.
    SetValue("DoingCP", c.registry_writable ? "01" : "00");
    SetValue("CurrentCoverPageFilesName", c.registry_writable ? "41424300" : "00");
    const mctest::ProgramResult r =
        RunProgram("makecover", {"Fax1!x"}, {.file_size_limit = c.limit});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Value("DoingCP"), "00");
    EXPECT_EQ(Value("CurrentCoverPageFilesName"), c.registry_writable ? kZeroName : "00");
    // A run that can set the guard made and published one name; one that cannot prints nothing.
    EXPECT_EQ(TempFiles(root, ".tmp").size(), c.registry_writable ? 1u : 0u);
    EXPECT_TRUE(TempFiles(root, ".tmp1").empty());
    EXPECT_TRUE(TempFiles(root, ".part").empty());
  }
}

}  // namespace
