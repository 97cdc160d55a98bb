// makecover-faxcover's interfaces to the other fax stacks: mgetty's cover program call (its
// name or --mgetty, the seven values, -m memo-file, normal_res) and the fax resolution.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_root.h"
#include "tools/makecover-faxcover/fax_resolution_choice.h"
#include "tools/makecover-faxcover/faxcover_job.h"
#include "tools/makecover-faxcover/mgetty_cover.h"

namespace {

using Args = std::vector<std::string_view>;

TEST(MgettyCover, CalledByItsLinkNameOrWithTheModeOptionFirst) {
  const struct {
    std::string_view program;
    Args args;
    bool mgetty;
  } kCases[] = {
      {"make.coverpg", {"1", " ", "A", "1", "B", "d", "t"}, true},
      {"/etc/mgetty/make.coverpg", {}, true},
      {"/home/alice/.make.coverpg", {}, true},
      {"/usr/bin/makecover-faxcover", {"--mgetty", "1"}, true},
      {"/usr/bin/makecover-faxcover", {"-n", "1"}, false},
      {"/usr/bin/makecover-faxcover", {"-n", "--mgetty"}, false},
      {"/usr/bin/make.coverpg.old", {}, false},
      {"", {}, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(mc::tools::IsMgettyCall(c.program, c.args), c.mgetty) << c.program;
  }
}

TEST(MgettyCover, TheSevenValuesTheMemoAndTheResolution) {
  mctest::TempRoot root;
  const std::string memo = (root / "memo").string();
  std::ofstream(memo) << "First line\nSecond line\n\n";
  const Args args = {"--mgetty",   "--style", "3",    "-m",  memo,       "4",
                     "+49 30 123", "Alice",   "0301", "Bob", "03/14/26", "09:26:53"};
  mc::tools::FaxcoverOptions o;
  std::string error;
  ASSERT_TRUE(mc::tools::ParseMgettyArguments(args, nullptr, o, error)) << error;
  EXPECT_EQ(o.pages, "3");  // faxspool counts the cover; the page counts the pages that follow
  EXPECT_EQ(o.from_fax, "+49 30 123");
  EXPECT_EQ(o.from, "Alice");
  EXPECT_EQ(o.to_fax, "0301");
  EXPECT_EQ(o.to, "Bob");
  EXPECT_EQ(o.date_format, "03/14/26 09:26:53");
  EXPECT_EQ(o.comments, "First line\nSecond line");
  EXPECT_EQ(o.style, "3");
  EXPECT_EQ(o.format, "g3");
  EXPECT_EQ(o.resolution, "fine");
  EXPECT_FALSE(o.output);

  // faxspool's station id of one blank is none; a date text with '%' is drawn as it is; an
  // empty date and time leave the locale's; normal_res asks for standard only when not empty.
  const struct {
    Args values;
    const char* normal_res;
    std::optional<std::string> from_fax, date_format, resolution;
  } kCases[] = {
      {{"1", " ", "", "0301", "", "100%", "x"}, nullptr, std::nullopt, "100%% x", "fine"},
      {{"1", "  ", "", "0301", "", "", ""}, "-n", std::nullopt, std::nullopt, "standard"},
      {{"1", "4711", "", "0301", "", "d", "t"}, "", "4711", "d t", "fine"},
  };
  for (const auto& c : kCases) {
    mc::tools::FaxcoverOptions parsed;
    ASSERT_TRUE(mc::tools::ParseMgettyArguments(c.values, c.normal_res, parsed, error)) << error;
    EXPECT_EQ(parsed.from_fax, c.from_fax);
    EXPECT_EQ(parsed.date_format, c.date_format);
    EXPECT_EQ(parsed.resolution, c.resolution);
    EXPECT_FALSE(parsed.from);
    EXPECT_FALSE(parsed.to);
  }

  const struct {
    Args args;
    const char* error;
  } kRefused[] = {
      {{"1", " ", "A", "0301", "B", "d"}, "takes 7 values"},
      {{"1", " ", "A", "0301", "B", "d", "t", "extra"}, "takes 7 values"},
      {{"-x", "1", " ", "A", "0301", "B", "d", "t"}, "unknown option \"-x\""},
      {{"-m"}, "-m needs a memo file"},
      {{"-m", "/nonexistent/memo", "1", " ", "A", "0301", "B", "d", "t"}, "cannot read"},
      {{"--colour", "1", " ", "A", "0301", "B", "d", "t"}, "unknown option"},
  };
  for (const auto& c : kRefused) {
    mc::tools::FaxcoverOptions parsed;
    std::string message;
    EXPECT_FALSE(mc::tools::ParseMgettyArguments(c.args, nullptr, parsed, message));
    EXPECT_NE(message.find(c.error), std::string::npos) << message;
  }
}

TEST(FaxResolution, FineOrStandardForTheFaxFormatsOnly) {
  const struct {
    std::optional<std::string> asked;
    std::string_view format;
    std::optional<std::int16_t> resolution;
    const char* error;
  } kCases[] = {
      {std::nullopt, "tiff-g3", std::nullopt, ""},
      {std::nullopt, "ps", std::nullopt, ""},
      {"fine", "tiff-g3", mc::tools::kFaxcoverYResolution, ""},
      {"standard", "tiff-g3", mc::tools::kStandardYResolution, ""},
      {"standard", "g3", mc::tools::kStandardYResolution, ""},
      {"fine", "g3", mc::tools::kFaxcoverYResolution, ""},
      {"low", "g3", std::nullopt, "is not fine or standard"},
      {"Fine", "g3", std::nullopt, "is not fine or standard"},
      {"standard", "ps", std::nullopt, "has no fax resolution"},
      {"fine", "tiff-g4", std::nullopt, "has no fax resolution"},
  };
  for (const auto& c : kCases) {
    std::string error;
    EXPECT_EQ(mc::tools::FaxYResolution(c.asked, c.format, error), c.resolution)
        << c.asked.value_or("(none)") << " " << c.format;
    if (*c.error == '\0') {
      EXPECT_TRUE(error.empty()) << error;
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

}  // namespace
