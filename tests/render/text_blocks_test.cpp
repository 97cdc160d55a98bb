// The date line, the sender block and the receiver list on the recording platform, with labels
// and the clock's formats from the fake and receiver list files in a private root.
#include "render/text_blocks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "render/render_cover_page.h"
#include "store/receiver_list.h"
#include "store/record_encoder.h"
#include "tests/render/render_fixture.h"
#include "tests/support/job_file.h"
#include "tests/support/numbered_name.h"

namespace mctest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Ints = std::vector<long long>;

constexpr mc::PageMetrics kA4Listing{1653, 2338, 101, 130, 10, 2};
constexpr Handle kLibrary = 0x9100;
// Where the blocks are put in these tests: the footer rule's margin and y of A4 at 200 dpi.
constexpr int kX = 240, kY = 2002, kSecondX = 826, kListY = 700;

const std::map<plat::UINT, std::string> kLabels = {
    {2726, "Name:"}, {2727, "Department:"}, {2728, "Company:"}, {2729, "Phone:"},
    {2730, "Fax:"},  {2731, "E-mail:"},     {2839, "Date:"},    {2888, "Too many receivers"},
};

// One TextOutA: where, what, and the background mode it was drawn in.
struct Text {
  long long x, y;
  std::string text;
  long long bk_mode;
  bool operator==(const Text&) const = default;
};
void PrintTo(const Text& t, std::ostream* out) {
  *out << "(" << t.x << ", " << t.y << ") \"" << t.text << "\" bk " << t.bk_mode;
}

// The two texts of receiver `number`'s row at y, as the list file of ListBytes holds it.
std::vector<Text> Row(int number, long long y) {
  const std::string n = std::to_string(number);
  return {{kX, y, "  Name: R" + n, plat::OPAQUE}, {kSecondX, y, "  Fax: F" + n, plat::OPAQUE}};
}

// `records` receiver records, receiver k named "R<k>" with the fax "F<k>", then `tail` bytes.
std::vector<std::uint8_t> ListBytes(int records, std::size_t tail) {
  std::vector<mc::PartyFields> receivers(static_cast<std::size_t>(records));
  for (int k = 0; k < records; ++k) {
    receivers[static_cast<std::size_t>(k)].entry2726 = mctest::NumberedName("R", k + 1);
    receivers[static_cast<std::size_t>(k)].entry2730 = mctest::NumberedName("F", k + 1);
  }
  std::vector<std::uint8_t> bytes = mc::ReceiverListBytes(receivers);
  bytes.insert(bytes.end(), tail, 'z');
  return bytes;
}

class TextBlocksTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    text_blocks_ = mc::kTextBlocks;
    run_.labels = reinterpret_cast<plat::HMODULE>(kLibrary);
    metrics_ = kA4Listing;
    run_.receivers = std::make_unique<mc::ReceiverFile>("Fax1");
    fake_.labels = kLabels;
  }

  // A fresh device context (background TRANSPARENT, as the renderer leaves it), no calls.
  void NewDc() {
    fake_.Clear();
    fake_.dcs[kPageDc].bk_mode = plat::TRANSPARENT;
  }

  void WriteList(const std::vector<std::uint8_t>& bytes) {
    WriteBytes(root_ / "AppData" / (std::string("Fax1") + mc::kReceiverListSuffix), bytes);
  }

  void DateLine() {
    plat::ScopedPlatform scoped(fake_);
    mc::DrawDateLine(PageDc(), kX, kY, kLineHeight, run_);
  }
  void SenderBlock() {
    run_.job = mc::JobRecord(
        std::span<const std::uint8_t, mc::kJobSettingsSize>(job_.data(), job_.size()));
    plat::ScopedPlatform scoped(fake_);
    mc::DrawSenderBlock(PageDc(), kX, kY, kLineHeight, run_);
  }
  // The list of a job of `count` receivers (its ReceiverCount), drawn for `receivers`' page.
  void ReceiverList(std::int16_t count, mc::ReceiverPage receivers,
                    std::int32_t listing_limit = kA4Listing.ListingLimit) {
    SetInt(mc::job::kReceiverCount, count);
    run_.job = mc::JobRecord(
        std::span<const std::uint8_t, mc::kJobSettingsSize>(job_.data(), job_.size()));
    plat::ScopedPlatform scoped(fake_);
    mc::DrawReceiverList(PageDc(), kX, kListY, kSecondX, kLineHeight, run_, listing_limit,
                         receivers);
  }

  std::vector<Text> Texts() const {
    std::vector<Text> texts;
    for (const Call& call : fake_.Of("TextOutA")) {
      EXPECT_EQ(call.args[3], static_cast<long long>(call.text.size()));  // length = lstrlenA
      texts.push_back({call.args[1], call.args[2], call.text, call.bk_mode});
    }
    return texts;
  }

  // The identifiers of the labels loaded, each checked for the library and its 128 characters.
  Ints LabelsLoaded() const {
    Ints ids;
    for (const Call& call : fake_.Of("LoadStringA")) {
      EXPECT_EQ(call.args[0], static_cast<long long>(kLibrary));
      EXPECT_EQ(call.args[2], 128);
      ids.push_back(call.args[1]);
    }
    return ids;
  }
};

TEST_F(TextBlocksTest, DateLineIsLabelDateAndTimeOneLineAboveY) {
  struct Case {
    const char* name;
    bool labels, moments_format;
    std::string line;
  };
  const Case cases[] = {
      {"all there", true, true, "Date: D24.12.2031 T13:5:9"},
      {"no date or time", true, false, "Date:  "},
      {"no label", false, true, " D24.12.2031 T13:5:9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDc();
    fake_.labels = c.labels ? kLabels : std::map<plat::UINT, std::string>{};
    fake_.moments_format = c.moments_format;
    DateLine();
    EXPECT_THAT(Texts(), ElementsAre(Text{kX, kY - kLineHeight, c.line, plat::TRANSPARENT}));
    // One reading of the clock, formatted in the system's default locale with the ANSI code
    // page, no picture, into 256 characters; nothing else is asked of the device context.
    EXPECT_THAT(fake_.Ops(), ElementsAre("GetLocalTime", "GetDateFormatA", "GetTimeFormatA",
                                         "LoadStringA", "TextOutA"));
    const Ints format_args{
        plat::LOCALE_SYSTEM_DEFAULT, plat::LOCALE_USE_CP_ACP, 0, 256, 2031, 12, 24, 13, 5, 9};
    EXPECT_EQ(fake_.Of("GetDateFormatA")[0].args, format_args);
    EXPECT_EQ(fake_.Of("GetTimeFormatA")[0].args, format_args);
    EXPECT_THAT(LabelsLoaded(), ElementsAre(2839));
  }
}

// A front end's fixed date text stands in for the clock; one longer than the line's 255 bytes is
// not used.
TEST_F(TextBlocksTest, AFixedDateTextStandsInForTheClock) {
  struct Case {
    std::string fixed;
    std::string line;
    bool clock;
  };
  const Case cases[] = {
      {"31 December 2026", "Date: 31 December 2026", false},
      {std::string(255, 'd'), "Date: " + std::string(249, 'd'), false},
      {std::string(256, 'd'), "Date: D24.12.2031 T13:5:9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixed.size());
    NewDc();
    run_.fixed_date_text = c.fixed;
    DateLine();
    EXPECT_THAT(Texts(), ElementsAre(Text{kX, kY - kLineHeight, c.line, plat::TRANSPARENT}));
    EXPECT_EQ(fake_.Of("GetLocalTime").size(), c.clock ? 1u : 0u);
  }
}

TEST_F(TextBlocksTest, SenderBlockIsSixLabelledLinesOfTheSendersRecord) {
  const std::string kFull130(130, 'x');
  struct Case {
    const char* name;
    bool labels;
    std::vector<std::string> values;  // in the order of the lines, that of mc::kPartyFields
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"filled",
       true,
       {"Ann", "Acme", "Sales", "+1 555 0100", "+1 555 0101", "ann@example.com"},
       {"Name: Ann", "Company: Acme", "Department: Sales", "Phone: +1 555 0100", "Fax: +1 555 0101",
        "E-mail: ann@example.com"}},
      {"all empty",
       true,
       {"", "", "", "", "", ""},
       {"Name: ", "Company: ", "Department: ", "Phone: ", "Fax: ", "E-mail: "}},
      {"no labels", false, {"Ann", "", "", "", "+1", ""}, {" Ann", " ", " ", " ", " +1", " "}},
      // A name that fills its field with no NUL stops at the field's end (the fax number
      // follows it in the record).
      {"full field",
       true,
       {"", "", "", "", "+1", ""},
       {"Name: " + kFull130, "Company: ", "Department: ", "Phone: ", "Fax: +1", "E-mail: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDc();
    std::fill(job_.begin(), job_.end(), 0);
    fake_.labels = c.labels ? kLabels : std::map<plat::UINT, std::string>{};
    for (std::size_t k = 0; k < 6; ++k) {
      SetText(mc::At(mc::job::kSender, mc::kPartyFields[k].field), c.values[k]);
    }
    if (std::string(c.name) == "full field") {
      std::memset(job_.data() + mc::job::kSender + mc::party::kEntry2726.field.offset, 'x', 130);
    }
    SenderBlock();
    std::vector<Text> expected;
    for (std::size_t k = 0; k < 6; ++k) {
      expected.push_back(
          {kX, kY + static_cast<long long>(k) * kLineHeight, c.lines[k], plat::TRANSPARENT});
    }
    EXPECT_THAT(Texts(), ElementsAreArray(expected));
    EXPECT_THAT(LabelsLoaded(), ElementsAre(2726, 2728, 2727, 2729, 2730, 2731));
    EXPECT_THAT(fake_.Of("SetBkMode"), IsEmpty());
  }
}

TEST_F(TextBlocksTest, ReceiverListRowsMessageOrNothing) {
  constexpr int kNoFile = -1;
  using mc::ReceiverPage;
  const ReceiverPage all = ReceiverPage::ForAll();
  struct Case {
    const char* name;
    int records;       // in the file, kNoFile for none
    std::size_t tail;  // bytes after the last record
    std::int16_t count;
    ReceiverPage receivers;
    std::vector<int> rows;  // receivers drawn, in order
    bool message;
    std::int32_t listing_limit = kA4Listing.ListingLimit;
  };
  const Case cases[] = {
      {"ten are listed", 10, 0, 10, all, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
      {"eleven give the message", 11, 0, 11, all, {}, true},
      {"a limit of 3 lists three", 3, 0, 3, all, {1, 2, 3}, false, 3},
      {"a limit of 3 gives the message for four", 4, 0, 4, all, {}, true, 3},
      {"a limit of 3 keeps the own page", 4, 0, 4, ReceiverPage::Of(4), {4}, false, 3},
      {"own page, first of eleven", 11, 0, 11, ReceiverPage::Of(1), {1}, false},
      {"own page, last of eleven", 11, 0, 11, ReceiverPage::Of(11), {11}, false},
      {"a partial record is ignored", 3, mc::kPartyRecordSize - 1, 3, all, {1, 2, 3}, false},
      {"one record too many", 4, 0, 3, all, {}, false},
      {"one byte short", 2, mc::kPartyRecordSize - 1, 3, all, {}, false},
      {"too many and one too many", 12, 0, 11, all, {}, false},
      {"empty file", 0, 0, 1, all, {}, false},
      {"empty file, own page", 0, 0, 1, ReceiverPage::Of(1), {}, false},
      {"no file", kNoFile, 0, 2, all, {}, false},
      {"a number past the list", 3, 0, 3, ReceiverPage::Of(4), {}, false},
      {"number 0", 3, 0, 3, ReceiverPage::Of(0), {}, false},
      {"a negative number", 3, 0, 3, ReceiverPage::Of(-1), {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDc();
    std::filesystem::remove(root_ / "AppData" / "Fax1-ReceiverInfo.dat");
    if (c.records != kNoFile) WriteList(ListBytes(c.records, c.tail));
    ReceiverList(c.count, c.receivers, c.listing_limit);
    std::vector<Text> expected;
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
      const long long y =
          c.receivers.ListsAll() ? kListY + static_cast<long long>(k) * kLineHeight : kListY;
      for (const Text& t : Row(c.rows[k], y)) expected.push_back(t);
    }
    if (c.message) expected.push_back({kX, kListY, "Too many receivers", plat::OPAQUE});
    EXPECT_THAT(Texts(), ElementsAreArray(expected));
    // OPAQUE comes first, whatever follows, and stays.
    ASSERT_FALSE(fake_.calls.empty());
    EXPECT_EQ(fake_.calls[0].op, "SetBkMode");
    EXPECT_EQ(fake_.calls[0].args, (Ints{kPageDc, plat::OPAQUE}));
    EXPECT_EQ(fake_.Of("SetBkMode").size(), 1u);
    EXPECT_EQ(fake_.Page().bk_mode, plat::OPAQUE);
  }
}

TEST_F(TextBlocksTest, AReceiverLineLongerThanItsBufferIsCutThere) {
  std::vector<std::uint8_t> list(mc::kPartyRecordSize, 0);
  mc::WriteText(list, mc::party::kEntry2726.field, std::string(129, 'n'));
  mc::WriteText(list, mc::party::kEntry2730.field, std::string(257, 'f'));
  WriteList(list);
  struct Case {
    const char* name;
    std::map<plat::UINT, std::string> labels;
    std::string first, second;
  };
  const Case cases[] = {
      {"long label",
       {{2726, std::string(127, 'L')}, {2730, "Fax:"}},
       "  " + std::string(125, 'L'),
       "  Fax: " + std::string(120, 'f')},
      {"no labels", {}, "   " + std::string(124, 'n'), "   " + std::string(124, 'f')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDc();
    fake_.labels = c.labels;
    ReceiverList(1, mc::ReceiverPage::ForAll());
    EXPECT_THAT(Texts(), ElementsAre(Text{kX, kListY, c.first, plat::OPAQUE},
                                     Text{kSecondX, kListY, c.second, plat::OPAQUE}));
  }
}

TEST_F(TextBlocksTest, AListThatDoesNotMatchLeavesDateAndSenderOnThePage) {
  SetInt(mc::job::kStyle, 1);
  SetInt(mc::job::kDateOn, 1);
  SetInt(mc::job::kSenderOn, 1);
  SetInt(mc::job::kReceiversOn, 1);
  SetInt(mc::job::kReceiverCount, 3);
  SetText(mc::At(mc::job::kSender, mc::party::kEntry2726.field), "Ann");
  for (const int records : {3, 4}) {
    SCOPED_TRACE(records);
    NewDc();
    WriteList(ListBytes(records, 0));
    Render(mc::ReceiverPage::Of(2));
    std::vector<std::string> drawn;
    for (const Text& t : Texts()) {
      // Receiver rows on their own background; title, date and sender lines transparent.
      EXPECT_EQ(t.bk_mode, t.text.starts_with("  ") ? plat::OPAQUE : plat::TRANSPARENT) << t.text;
      drawn.push_back(t.text);
    }
    std::vector<std::string> expected{"FAX",          "Date: D24.12.2031 T13:5:9",
                                      "Name: Ann",    "Company: ",
                                      "Department: ", "Phone: ",
                                      "Fax: ",        "E-mail: "};
    if (records == 3) {
      expected.push_back("  Name: R2");
      expected.push_back("  Fax: F2");
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(fake_.Page().bk_mode, plat::OPAQUE);
  }
}

}  // namespace
}  // namespace mctest
