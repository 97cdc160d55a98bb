// The built makecover-faxcover as the fax stacks other than HylaFAX call it: raw G3 pages
// (--format g3) and TIFF Class F at fine and standard resolution, "-o -" for standard output,
// and mgetty's cover program call by the link name make.coverpg or --mgetty.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_root.h"
#include "tests/support/tiff_pages.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixedTime = "MAKECOVER_TEST_LOCAL_TIME=2026-03-14 09:26:53";
constexpr unsigned char kRtc[] = {0x00, 0x10, 0x01, 0x00, 0x10, 0x01, 0x00, 0x10, 0x01};

// How many EOLs (eleven or more 0 bits, then a 1) G3 data holds.
int CountEols(const std::string& g3) {
  int eols = 0;
  int zeros = 0;
  for (const char byte : g3) {
    for (int bit = 7; bit >= 0; --bit) {
      if ((static_cast<unsigned char>(byte) >> bit & 1) == 0) {
        ++zeros;
      } else {
        eols += zeros >= 11 ? 1 : 0;
        zeros = 0;
      }
    }
  }
  return eols;
}

bool EndsWithRtc(const std::string& g3) {
  return g3.ends_with(std::string(reinterpret_cast<const char*>(kRtc), sizeof kRtc));
}

mctest::ProgramResult RunFaxcover(const std::string& program, const std::vector<std::string>& args,
                                  std::vector<std::string> environment = {}) {
  mctest::RunOptions options;
  if (environment.empty()) environment.push_back("normal_res");  // unset unless a case sets it
  environment.push_back(kFixedTime);
  options.environment = environment;
  return mctest::RunProgram(program, args, options);
}

// An A4 page's rows at fine (196) and standard (98) lines per inch.
constexpr int kFineRows = 2291;
constexpr int kStandardRows = 1145;

TEST(FaxcoverStacks, RawG3AndClassFAtTheResolutionAskedFor) {
  const struct {
    std::vector<std::string> resolution;
    int rows;
  } kCases[] = {{{}, kFineRows},
                {{"--resolution", "fine"}, kFineRows},
                {{"--resolution=standard"}, kStandardRows}};
  mctest::TempRoot root;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rows);
    std::vector<std::string> args = {"-n", "0301234567", "-s", "a4", "--format", "g3"};
    args.insert(args.end(), c.resolution.begin(), c.resolution.end());
    const mctest::ProgramResult g3 = RunFaxcover("makecover-faxcover", args);
    ASSERT_EQ(g3.exit_code, 0) << g3.err;
    EXPECT_EQ(g3.err, "");
    EXPECT_TRUE(EndsWithRtc(g3.out));
    EXPECT_EQ(CountEols(g3.out), c.rows + 6);

    // "-o -" is standard output; -o FILE has the same page.
    args.insert(args.end(), {"-o", "-"});
    EXPECT_EQ(RunFaxcover("makecover-faxcover", args).out, g3.out);
    const fs::path file = root / "page.g3";
    args.back() = file.string();
    ASSERT_EQ(RunFaxcover("makecover-faxcover", args).exit_code, 0);
    EXPECT_EQ(mctest::ReadWholeFile(file), g3.out);

    // The same page in a Class F file.
    args.at(5) = "tiff-g3";
    const fs::path tiff = root / "page.tif";
    args.back() = tiff.string();
    ASSERT_EQ(RunFaxcover("makecover-faxcover", args).exit_code, 0);
    const std::vector<mctest::TiffPage> pages = mctest::ReadTiff(tiff);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].decodes);
    EXPECT_EQ(pages[0].height, static_cast<std::uint32_t>(c.rows));
    EXPECT_EQ(pages[0].y_res, c.rows == kFineRows ? 196.0f : 98.0f);
    EXPECT_NE(mctest::ReadWholeFile(tiff).find(g3.out), std::string::npos);
  }
  for (const char* format : {"ps", "pdf", "png", "tiff-g4"}) {
    const mctest::ProgramResult refused = RunFaxcover(
        "makecover-faxcover", {"-n", "1", "--format", format, "--resolution", "standard"});
    EXPECT_EQ(refused.exit_code, 2) << format;
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("has no fax resolution"), std::string::npos) << refused.err;
  }
}

TEST(FaxcoverStacks, MgettysCoverProgramByItsLinkNameOrWithTheModeOption) {
  mctest::TempRoot root;
  const fs::path link = root / "make.coverpg";
  fs::create_symlink(mctest::BinDir() / "makecover-faxcover", link);
  const std::vector<std::string> values = {
      "3", "+49 30 1234", "Alice Sender", "0301", "Bob Receiver", "03/14/26", "09:26:53"};
  std::vector<std::string> with_mode = {"--mgetty"};
  with_mode.insert(with_mode.end(), values.begin(), values.end());
  const struct {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    int rows;
  } kCases[] = {
      {"link", link.string(), values, {}, kFineRows},
      {"link, normal_res", link.string(), values, {"normal_res=-n"}, kStandardRows},
      {"link, empty normal_res", link.string(), values, {"normal_res="}, kFineRows},
      {"--mgetty", "makecover-faxcover", with_mode, {}, kFineRows},
  };
  std::string first;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const mctest::ProgramResult result = RunFaxcover(c.program, c.args, c.environment);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(EndsWithRtc(result.out));
    EXPECT_EQ(CountEols(result.out), c.rows + 6);
    if (first.empty()) first = result.out;
    if (c.rows == kFineRows) {
      EXPECT_EQ(result.out, first);  // one call, one page
    }
  }
  // The values drawn: another station id or date text is another page.
  std::vector<std::string> other = values;
  other[5] = "03/15/26";
  EXPECT_NE(RunFaxcover(link.string(), other).out, first);

  const mctest::ProgramResult short_call = RunFaxcover(link.string(), {"3", " ", "Alice"});
  EXPECT_EQ(short_call.exit_code, 2);
  EXPECT_EQ(short_call.out, "");
  EXPECT_NE(short_call.err.find("takes 7 values"), std::string::npos) << short_call.err;
  EXPECT_EQ(std::count(short_call.err.begin(), short_call.err.end(), '\n'), 1);
}

}  // namespace
