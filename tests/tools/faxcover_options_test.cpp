// The pieces of makecover-faxcover that read its input: the command line, pagesizes(5) names
// and the splitting of faxcover's comment.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/makecover-faxcover/faxcover_job.h"
#include "tools/makecover-faxcover/faxcover_options.h"
#include "tools/makecover-faxcover/hylafax_page_size.h"

namespace {

TEST(FaxcoverOptions, ValuesAttachedOrSeparateAndRefusals) {
  const std::vector<std::string_view> args = {"-fAlice", "-n", "+1 555", "--style=3", "--logo",
                                              "/l.bmp",  "-f", "Carol",  "-c",        "-t"};
  mc::tools::FaxcoverOptions o;
  std::string error;
  ASSERT_TRUE(mc::tools::ParseFaxcoverOptions(args, o, error)) << error;
  EXPECT_EQ(o.from, "Carol");  // the last one counts
  EXPECT_EQ(o.to_fax, "+1 555");
  EXPECT_EQ(o.style, "3");
  EXPECT_EQ(o.logo, "/l.bmp");
  EXPECT_EQ(o.comments, "-t");  // a value may look like an option
  EXPECT_FALSE(o.to);

  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  const Case refused[] = {
      {{"-q"}, "unknown option -q"},       {{"--styles", "1"}, "unknown option --styles"},
      {{"-n"}, "option -n needs a value"}, {{"--labels"}, "option --labels needs a value"},
      {{"plain"}, "unexpected argument"},  {{"-"}, "unexpected argument"},
  };
  for (const Case& c : refused) {
    mc::tools::FaxcoverOptions ignored;
    EXPECT_FALSE(mc::tools::ParseFaxcoverOptions(c.args, ignored, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(HylafaxPageSize, NamesAbbreviationsAndSubstrings) {
  struct Case {
    const char* query;
    const char* name;  // nullptr: none
  };
  const Case cases[] = {
      {"a4", "ISO A4"},
      {"A4", "ISO A4"},
      {"iso a3", "ISO A3"},
      {"letter", "North American Letter"},
      {"NA-LET", "North American Letter"},
      {"legal", "American Legal"},
      {"us-leg", "American Legal"},
      {"jp-leg", "Japanese Legal"},
      {"b4", "ISO B4"},
      {"a9", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const mc::tools::HylafaxPageSize* size = mc::tools::FindHylafaxPageSize(c.query);
    if (c.name == nullptr) {
      EXPECT_EQ(size, nullptr) << c.query;
    } else {
      ASSERT_NE(size, nullptr) << c.query;
      EXPECT_EQ(size->name, c.name) << c.query;
    }
  }
}

TEST(FaxcoverComment, SplitAtLineBreaksAndWrappedAtBlanks) {
  struct Case {
    const char* comment;
    int max_length;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one\\ntwo\nthree", 0, {"one", "two", "three"}},
      {"", 0, {""}},
      {"a\\n", 0, {"a", ""}},
      {"the quick brown fox", 10, {"the quick", "brown fox"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ääää öö", 4, {"ääää", "öö"}},  // characters, not bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mc::tools::CommentLines(c.comment, c.max_length), c.lines) << c.comment;
  }
}

}  // namespace
