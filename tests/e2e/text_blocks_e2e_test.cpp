// The built program's text blocks, read back from the records printer: the date line above the
// footer rule, the six sender lines below it and the receiver rows on their opaque background,
// one receiver a page or all on one. Labels come from the label library, so only what follows
// them is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/job_file.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

// One string drawn on a page, as its record gives it. TextsOf keeps these in drawing order, and
// the test relies on that order: it finds the first sender line and reads the next five from
// there, and it takes receiver rows as name and fax in turn.
struct Text {
  long long x, y;
  std::string text;
  int bk_mode;
  long long cy;
};

// The TextOut records of a page file, in drawing order.
std::vector<Text> TextsOf(const fs::path& page) {
  std::vector<Text> texts;
  std::istringstream lines(mctest::ReadWholeFile(page));
  for (std::string line; std::getline(lines, line);) {
    // With exceptions off, a line that is not JSON parses to a discarded value, which is no
    // object, so it is skipped like any record of another kind.
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (!record.is_object() || record.value("op", "") != "TextOut") continue;
    // A missing coordinate becomes -1 and a missing bkMode 0, values that none of the checks below
    // accept.
    texts.push_back({record.value("x", -1LL), record.value("y", -1LL), record.value("text", ""),
                     record.value("bkMode", 0), record.value("cy", 0LL)});
  }
  return texts;
}

std::vector<fs::path> PageFiles(const mctest::TempRoot& root) {
  return mctest::FilesEndingWith(root / "Temp", ".tmp1");
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the ending, and compare would then throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// In the order of kSenderOptions and of the lines on the page: the index k ties option, value and
// line together.
const char* const kSender[] = {"Sender Person",   "Sender Company",  "Sales",
                               "+49 30 555 1000", "+49 30 555 1001", "sender@example.com"};

TEST(TextBlocksE2e, DateSenderAndReceiversOnEachPage) {
  struct Case {
    const char* what;
    bool per_receiver;
    std::size_t pages, rows_a_page;
  };
  // Both cases print the same three receivers: 3 pages of 1 row, or 1 page of 3 rows.
  const Case cases[] = {{"one page per receiver", true, 3, 1}, {"one page for all", false, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const mctest::TempRoot root;
    mctest::AddPrinter(root.path(), "Fax1", "records");
    // Portrait A4 at 200 dpi: the footer rule's margin is 240, its y 2002.
    std::vector<std::string> args{"write", "--printer",    "Fax1", "--style",
                                  "2",     "--resolution", "200",  "--date"};
    const char* const kSenderOptions[] = {"--sender-name",       "--sender-company",
                                          "--sender-department", "--sender-phone",
                                          "--sender-fax",        "--sender-email"};
    for (int k = 0; k < 6; ++k) {
      args.push_back(kSenderOptions[k]);
      args.push_back(kSender[k]);
    }
    for (int k = 1; k <= 3; ++k) {
      args.push_back("--receiver");
      // The same digit ends the number and stands in the name, so a row that pairs one receiver's
      // name with another's number is caught.
      args.push_back("Receiver" + std::to_string(k) + " Name=+49 30 555 000" + std::to_string(k));
    }
    if (c.per_receiver) args.push_back("--page-per-receiver");
    ASSERT_EQ(mctest::RunProgram("makecover-job", args).exit_code, 0);
    const mctest::ProgramResult run =
        mctest::RunProgram("makecover", {"Fax1!VZ", "5220DX", "(FAX)", "Driver"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out + run.err, "");

    const std::vector<fs::path> pages = PageFiles(root);
    ASSERT_EQ(pages.size(), c.pages);
    // A multiset, so that a receiver printed twice is not hidden; it gathers over the pages
    // because the order of the files need not be that of the receivers.
    std::multiset<std::string> receivers_seen;
    for (const fs::path& page : pages) {
      SCOPED_TRACE(page.filename().string());
      const std::vector<Text> texts = TextsOf(page);
      // The line height is the body font's, which every line of the blocks is drawn in.
      const auto sender = std::find_if(texts.begin(), texts.end(), [](const Text& t) {
        // The leading space demands something before the value, namely the label, whatever its
        // wording.
        return EndsWith(t.text, " Sender Person");
      });
      ASSERT_NE(sender, texts.end());
      const long long line_height = sender->cy;
      ASSERT_GT(line_height, 0);

      const auto date = std::find_if(texts.begin(), texts.end(), [&](const Text& t) {
        // Found by place, since its text depends on the clock: one line height above the rule, so
        // y is 1972 if that height is 30.
        return t.x == 240 && t.y == 2002 - line_height;
      });
      ASSERT_NE(date, texts.end()) << "no date line";
      EXPECT_GE(std::count(date->text.begin(), date->text.end(), ' '), 2) << date->text;
      EXPECT_EQ(date->bk_mode, 1);

      // Keeps sender[k] within the vector for all six lines.
      ASSERT_GE(texts.end() - sender, 6);
      for (int k = 0; k < 6; ++k) {
        const Text& line = sender[k];
        EXPECT_EQ(line.x, 240);
        EXPECT_EQ(line.y, 2002 + k * line_height);
        EXPECT_TRUE(EndsWith(line.text, std::string(" ") + kSender[k])) << line.text;
        EXPECT_EQ(line.bk_mode, 1);
      }

      std::vector<Text> rows;
      // Background mode 2 is opaque, which sets the receiver rows apart from the transparent (1)
      // date and sender lines.
      std::copy_if(texts.begin(), texts.end(), std::back_inserter(rows),
                   [](const Text& t) { return t.bk_mode == 2; });
      ASSERT_EQ(rows.size(), 2 * c.rows_a_page);
      for (std::size_t r = 0; r < c.rows_a_page; ++r) {
        const Text& name = rows[2 * r];
        const Text& fax = rows[2 * r + 1];
        EXPECT_EQ(name.x, 240);
        EXPECT_EQ(fax.x, 826);
        EXPECT_EQ(fax.y, name.y);
        // Rows are measured from the first one, whose own y is not checked.
        EXPECT_EQ(name.y, rows[0].y + static_cast<long long>(r) * line_height);
        EXPECT_EQ(name.text.rfind("  ", 0), 0u) << name.text;
        EXPECT_EQ(fax.text.rfind("  ", 0), 0u) << fax.text;
        // " Name" is five characters, so the sixth from the end is the digit: "Receiver2 Name"
        // gives "2".
        const std::string number = name.text.substr(name.text.size() - 6, 1);
        EXPECT_TRUE(EndsWith(name.text, " Receiver" + number + " Name")) << name.text;
        EXPECT_TRUE(EndsWith(fax.text, " +49 30 555 000" + number)) << fax.text;
        receivers_seen.insert(number);
      }
    }
    EXPECT_EQ(receivers_seen, (std::multiset<std::string>{"1", "2", "3"}));
  }
}

}  // namespace
