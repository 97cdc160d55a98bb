// The pieces of makecover-faxcover that read its input: the command line, the pagesizes(5)
// file, the splitting of faxcover's comment, and how its messages show values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_root.h"
#include "tools/makecover-faxcover/faxcover_job.h"
#include "tools/makecover-faxcover/faxcover_options.h"
#include "tools/makecover-faxcover/hylafax_page_size.h"
#include "tools/makecover-faxcover/message_text.h"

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
      {{"-q"}, "unknown option \"-q\""},
      {{"--styles", "1"}, "unknown option \"--styles\""},
      {{"--styles=1"}, "unknown option \"--styles\""},
      {{"-n"}, "option -n needs a value"},
      {{"--labels"}, "option \"--labels\" needs a value"},
      {{"-\n"}, "unknown option \"-\\n\""},
      {{"plain"}, "unexpected argument"},
      {{"-"}, "unexpected argument"},
  };
  for (const Case& c : refused) {
    mc::tools::FaxcoverOptions ignored;
    EXPECT_FALSE(mc::tools::ParseFaxcoverOptions(c.args, ignored, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// A pagesizes(5) file as HylaFAX's set-up writes it (tabs after the name, blanks or tabs
// between numbers), with its "default" entry last, and lines HylaFAX ignores.
constexpr char kPageSizesFile[] =
    "# pagesizes\n"
    "ISO A4\t\t\tA4\t 9920\t14030\t 9240\t 13200\t472\t345\n"
    "ISO A3\t\t\tA3\t14030\t19840\t13200\t 18480\t472\t345  # a comment\n"
    "North American Letter\tNA-LET\t10200\t13200\t 9240\t 12400\t472\t345\n"
    "American Legal\t\tUS-LEG\t10200 16800 9240 15775 472 345\n"
    "Fax Roll\tROLL\t10200\t20000\t9240\t19000\t472\t345\n"
    "Short Entry\tSHORT\t10200\t13200\t9240\n"
    "No Tab Entry NOTAB 10200 13200 9240 12400 472 345\n"
    "Bad Number\tBAD\t10200\t13x00\t9240\t12400\t472\t345\n"
    "Too Small\tTINY\t1\t1\t1\t1\t0\t0\n"
    "#default\tA4\t9920\t14030\t9240\t13200\t472\t345\n"
    "default\t\t\tNA-LET\t10200\t13200\t 9240\t 12400\t472\t345\n";

TEST(HylafaxPageSize, LooksUpTheFileAsHylafaxDoes) {
  const std::vector<mc::tools::HylafaxPageSize> sizes = mc::tools::ParsePageSizes(kPageSizesFile);
  struct Case {
    const char* query;
    const char* name;  // nullptr: none
    int width;         // tenths of a millimetre
    int length;
  };
  const Case cases[] = {
      {"default", "default", 2159, 2794},  // the file's default, not the built-in A4
      {"DEFAULT", "default", 2159, 2794},
      {"a4", "ISO A4", 2100, 2970},
      {"iso a3", "ISO A3", 2970, 4199},  // 19840 units: 419.9 mm
      {"letter", "North American Letter", 2159, 2794},
      {"na-let", "North American Letter", 2159, 2794},
      {"us-leg", "American Legal", 2159, 3556},
      {"roll", "Fax Roll", 2159, 4233},  // a size only the file knows, from its numbers
      {"short", nullptr, 0, 0},
      {"notab", nullptr, 0, 0},
      {"bad", nullptr, 0, 0},
      {"tiny", nullptr, 0, 0},
      {"a5", nullptr, 0, 0},  // the file has none; the built-in table is not asked
      {"", nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const mc::tools::HylafaxPageSize* size = mc::tools::FindHylafaxPageSize(sizes, c.query);
    if (c.name == nullptr) {
      EXPECT_EQ(size, nullptr);
      continue;
    }
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->name, c.name);
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->length, c.length);
  }
  EXPECT_EQ(mc::tools::FindHylafaxPageSize(sizes, "a4")->paper_code, plat::DMPAPER_A4);
  EXPECT_EQ(mc::tools::FindHylafaxPageSize(sizes, "roll")->paper_code, plat::DMPAPER_USER);
}

// A name holds a query anywhere in it, letter case ignored, also where a partial match overlaps
// the real one; the abbreviation must equal it; the first entry that matches wins.
TEST(HylafaxPageSize, ANameHoldsTheQueryAnywhereLetterCaseIgnored) {
  struct Case {
    const char* name;
    const char* abbreviation;
    const char* query;
    bool found;
  };
  const Case cases[] = {
      {"Fax Roll", "ROLL", "fax roll", true},    // the whole name
      {"Fax Roll", "ROLL", "X R", true},         // inside, across the blank
      {"Fax Roll", "ROLL", "oll", true},         // at the end
      {"Fax Roll", "ROLL", "Fax Rolls", false},  // longer than the name
      {"aaab", "X", "aab", true},                // a partial match restarts one letter on
      {"abcabcabd", "X", "ABCABD", true},        // ... and overlaps the match
      {"abcabcab", "X", "abcabd", false},
      {"ababac", "X", "abac", true},
      {"aabaabaaa", "X", "aabaaa", true},
      {"ISO A4", "A4", "a", true},
      {"ISO A4", "A4", "a4 ", false},
      {"Metric", "A4", "a4", true},              // by the abbreviation
      {"Metric", "A4x", "a4", false},            // an abbreviation only holding it is none
      {"K\xC3\xA4se", "X", "K\xC3\xA4", true},   // other bytes compared as they are
      {"K\xC3\xA4se", "X", "k\xC3\x84", false},  // ... without folding their case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.query);
    const std::vector<mc::tools::HylafaxPageSize> sizes = {
        {"Other", "OTHER", plat::DMPAPER_USER, 1000, 1000},
        {c.name, c.abbreviation, plat::DMPAPER_USER, 2000, 3000},
        {"Also " + std::string(c.name), c.abbreviation, plat::DMPAPER_USER, 4000, 5000},
    };
    const mc::tools::HylafaxPageSize* size = mc::tools::FindHylafaxPageSize(sizes, c.query);
    if (!c.found) {
      EXPECT_EQ(size, nullptr);
      continue;
    }
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->width, 2000);  // the first that matches
  }

  // Every name of up to six letters of "abA" against every query of up to four, held to a plain
  // search of every position.
  const auto lower = [](char ch) { return ch == 'A' ? 'a' : ch; };
  std::vector<std::string> words = {""};
  for (std::size_t begin = 0, length = 0; length < 6; ++length) {
    const std::size_t end = words.size();
    for (std::size_t i = begin; i < end; ++i) {
      for (char ch : {'a', 'b', 'A'}) words.push_back(words[i] + ch);
    }
    begin = end;
  }
  std::size_t found = 0;
  for (const std::string& name : words) {
    const std::vector<mc::tools::HylafaxPageSize> sizes = {
        {name, "-", plat::DMPAPER_USER, 2000, 3000}};
    for (const std::string& query : words) {
      if (query.empty() || query.size() > 4) continue;
      bool expected = false;
      for (std::size_t at = 0; at + query.size() <= name.size() && !expected; ++at) {
        expected = true;
        for (std::size_t i = 0; i < query.size(); ++i) {
          expected = expected && lower(name[at + i]) == lower(query[i]);
        }
      }
      found += expected ? 1 : 0;
      ASSERT_EQ(mc::tools::FindHylafaxPageSize(sizes, query) != nullptr, expected)
          << '"' << name << "\" / \"" << query << '"';
    }
  }
  EXPECT_GT(found, 0u);

  // Long names and queries that nearly match everywhere: a name of 250 000 letters against a
  // query of 100 000 that differs only in its last letter, and one that matches at the very end.
  const std::string name = std::string(250'000, 'a') + "b";
  const std::vector<mc::tools::HylafaxPageSize> sizes = {
      {name, "-", plat::DMPAPER_USER, 2000, 3000}};
  EXPECT_EQ(mc::tools::FindHylafaxPageSize(sizes, std::string(100'000, 'A') + "c"), nullptr);
  EXPECT_NE(mc::tools::FindHylafaxPageSize(sizes, std::string(100'000, 'A') + "B"), nullptr);
}

TEST(HylafaxPageSize, BuiltInTableAndItsDefaultFromTheLocale) {
  for (const char* paper : {"a4", "na-let"}) {
    const auto sizes = mc::tools::BuiltInPageSizes(paper);
    const mc::tools::HylafaxPageSize* fallback = mc::tools::FindHylafaxPageSize(sizes, "default");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->width, std::string_view(paper) == "a4" ? 2100 : 2159);
    EXPECT_EQ(mc::tools::FindHylafaxPageSize(sizes, "legal")->name, "American Legal");
  }
  struct Locale {
    const char* lc_all;
    const char* paper;
  };
  for (const Locale l :
       {Locale{"en_US.UTF-8", "na-let"}, Locale{"de_DE.UTF-8", "a4"}, Locale{"C", "a4"}}) {
    const mctest::ScopedEnv locale("LC_ALL", l.lc_all);
    EXPECT_EQ(mc::tools::LocalePaperAbbreviation(), l.paper) << l.lc_all;
  }
}

TEST(HylafaxPageSize, LoadsTheFirstFolderWithAFileElseTheBuiltInTable) {
  const mctest::TempRoot root;
  std::filesystem::create_directories(root / "etc");
  std::filesystem::create_directories(root / "share");
  std::ofstream(root / "share" / "pagesizes") << kPageSizesFile;
  const std::vector<std::string> folders = {(root / "etc").string(), (root / "share").string()};
  std::vector<mc::tools::HylafaxPageSize> sizes;
  std::string error;
  ASSERT_TRUE(mc::tools::LoadPageSizes(folders, sizes, error)) << error;
  EXPECT_NE(mc::tools::FindHylafaxPageSize(sizes, "roll"), nullptr);

  const mctest::ScopedEnv locale("LC_ALL", "C");
  ASSERT_TRUE(
      mc::tools::LoadPageSizes(std::vector<std::string>{(root / "etc").string()}, sizes, error));
  EXPECT_EQ(mc::tools::FindHylafaxPageSize(sizes, "roll"), nullptr);
  EXPECT_EQ(mc::tools::FindHylafaxPageSize(sizes, "default")->width, 2100);

  std::filesystem::create_directories(root / "etc" / "pagesizes");  // not a regular file
  EXPECT_FALSE(mc::tools::LoadPageSizes(folders, sizes, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(MessageText, ValuesStayOnOneLine) {
  struct Case {
    std::string value;
    std::size_t max;
    const char* shown;
  };
  const Case cases[] = {
      {"a4", 60, "\"a4\""},
      {"a4\nb", 60, "\"a4\\nb\""},
      {"tab\there\r", 60, "\"tab\\there\\r\""},
      {"say \"hi\" \\", 60, "\"say \\\"hi\\\" \\\\\""},
      {std::string("\x01\x7F", 2), 60, "\"\\x01\\x7F\""},
      {"abcdef", 3, "\"abc\"..."},
      {"ab\xC3\xA4x", 3, "\"ab\"..."},  // never inside a UTF-8 sequence
      {"M\xFC"
       "ller",
       60,
       "\"M\xFC"
       "ller\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mc::tools::Quoted(c.value, c.max), c.shown) << c.value;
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
