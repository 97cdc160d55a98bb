// The job settings record: offsets, text fields bounded by their room, and when a file is usable.
#include "store/job_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <vector>

#include "store/printer_file_stem.h"
#include "store/record_encoder.h"

namespace mc {
namespace {

std::vector<std::uint8_t> JobBytes(std::size_t size, std::int16_t style) {
  std::vector<std::uint8_t> bytes(size, 0);
  if (size >= 8) WriteInt16(bytes, job::kStyle, style);
  return bytes;
}

struct UsableCase {
  std::size_t size;
  std::int16_t style;
  bool usable;
};

class UsableTest : public ::testing::TestWithParam<UsableCase> {};

TEST_P(UsableTest, NeedsExactSizeAndAStyle) {
  const UsableCase& c = GetParam();
  EXPECT_EQ(JobSettingsUsable(JobBytes(c.size, c.style)), c.usable);
}

INSTANTIATE_TEST_SUITE_P(Files, UsableTest,
                         ::testing::Values(UsableCase{2004, 1, true}, UsableCase{2003, 1, false},
                                           UsableCase{2005, 1, false}, UsableCase{2004, 0, false},
                                           UsableCase{2004, -3, true}, UsableCase{0, 0, false},
                                           UsableCase{4008, 1, false}));

TEST(JobSettings, ReadsFieldsByOffsetLittleEndian) {
  std::array<std::uint8_t, kJobSettingsSize> bytes{};
  bytes[0] = 0x34;  // PaperWidth 2100 = 0x0834
  bytes[1] = 0x08;
  bytes[4] = 0xFE;  // Orientation -2
  bytes[5] = 0xFF;
  bytes[1990] = 3;     // ReceiverCount
  bytes[1992] = 0x88;  // YResolution 392 = 0x0188
  bytes[1993] = 0x01;
  bytes[2000] = 9;                      // PaperSize A4
  std::memcpy(&bytes[24], "Alice", 5);  // sender's first entry at 16 + 8
  std::memcpy(&bytes[1189], "C:\\logo.bmp", 11);
  const JobSettings settings(bytes);
  EXPECT_EQ(settings.PaperWidth(), 2100);
  EXPECT_EQ(settings.Orientation(), -2);
  EXPECT_EQ(settings.ReceiverCount(), 3);
  EXPECT_EQ(settings.YResolution(), 392);
  EXPECT_EQ(settings.PaperSize(), 9);
  EXPECT_EQ(settings.LogoPath(), "C:\\logo.bmp");
  EXPECT_EQ(ReadField(settings.Sender(), party::kEntry2726), "Alice");
  EXPECT_EQ(ReadText(bytes, At(job::kSender, party::kEntry2726.field)), "Alice");
}

// A record of its own: a copy of the bytes it is given, which later changes to them leave alone.
TEST(JobRecord, HoldsACopyOfTheBytesItIsGiven) {
  std::array<std::uint8_t, kJobSettingsSize> bytes{};
  bytes[0] = 0x34;  // PaperWidth 2100
  bytes[1] = 0x08;
  const JobRecord record(bytes);
  bytes[0] = 0xFF;
  bytes[2] = 0x9A;  // PaperLength 2970 in the source only
  bytes[3] = 0x0B;
  EXPECT_EQ(record.settings().PaperWidth(), 2100);
  EXPECT_EQ(record.settings().PaperLength(), 0);
  EXPECT_EQ(record.bytes()[0], 0x34);
  EXPECT_EQ(record.bytes()[2], 0);
}

TEST(JobSettings, TextFillingItsRoomStopsAtTheFieldEnd) {
  std::array<std::uint8_t, kJobSettingsSize> bytes{};
  std::memset(&bytes[job::kLogoPath.offset], 'L', job::kLogoPath.width);
  bytes[job::kCommentOn] = 'X';  // the next field's first byte
  std::memset(&bytes[job::kComment.offset], 'c', 10);
  bytes[job::kComment.offset + 10] = 0;
  std::memset(&bytes[job::kComment.offset + 11], 'z', 20);  // behind the NUL: not read
  const JobSettings settings(bytes);
  EXPECT_EQ(settings.LogoPath(), std::string(job::kLogoPath.width, 'L'));
  EXPECT_EQ(settings.Comment(), "cccccccccc");
}

struct StemCase {
  const char* name;
  const char* stem;
};

void PrintTo(const StemCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class StemTest : public ::testing::TestWithParam<StemCase> {};

TEST_P(StemTest, ReplacesSeparatorsByteForByte) {
  char stem[260];
  ASSERT_TRUE(PrinterFileStem(GetParam().name, stem, sizeof stem));
  EXPECT_STREQ(stem, GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(Names, StemTest,
                         ::testing::Values(StemCase{"\\\\srv\\Fax:1", "__srv_Fax_1"},
                                           StemCase{"Office/Fax:2", "Office_Fax_2"},
                                           StemCase{"Fax 1.x*?\"<>|", "Fax 1.x*?\"<>|"},
                                           StemCase{"", ""},
                                           // 0x5C as the trail byte of a double-byte character
                                           StemCase{"\x83\x5C", "\x83_"}));

TEST(PrinterFileStem, ANameThatDoesNotFitGivesNoStem) {
  char stem[8] = "junk";
  EXPECT_FALSE(PrinterFileStem("12345678", stem, sizeof stem));
  EXPECT_STREQ(stem, "");
  EXPECT_TRUE(PrinterFileStem("1234567", stem, sizeof stem));
  EXPECT_STREQ(stem, "1234567");
}

}  // namespace
}  // namespace mc

namespace mc {
namespace {

// Every field encoded reads back through JobSettings at its place.
TEST(RecordEncoder, EveryJobFieldReadsBackThroughTheView) {
  JobFields f;
  f.paper_width = 2100;
  f.paper_length = -2;
  f.orientation = 2;
  f.style = 9;
  f.logo_on = 3;
  f.logo_scale = 50;
  f.logo_pos_x = -100;
  f.logo_pos_y = 7;
  f.sender = {"Ann", "+1 555 0101", "Acme", "Sales", "+1 555 0100", "ann@example.com"};
  f.logo_path = "C:\\logo.bmp";
  f.comment_on = 1;
  f.sender_on = 256;
  f.date_on = 0;
  f.receivers_on = -1;
  f.comment = std::string(job::kComment.width - 1, 'c');
  f.page_per_receiver = 1;
  f.receiver_count = 32767;
  f.y_resolution = 392;
  f.paper_size = 9;
  std::array<std::uint8_t, kJobSettingsSize> bytes;
  bytes.fill(0xEE);  // every byte is written, reserved ones 0
  EXPECT_FALSE(EncodeJobSettings(f, bytes));
  const JobSettings s(bytes);
  EXPECT_EQ(s.PaperWidth(), 2100);
  EXPECT_EQ(s.PaperLength(), -2);
  EXPECT_EQ(s.Orientation(), 2);
  EXPECT_EQ(s.Style(), 9);
  EXPECT_TRUE(s.LogoOn());
  EXPECT_EQ(s.LogoScale(), 50);
  EXPECT_EQ(s.LogoPosX(), -100);
  EXPECT_EQ(s.LogoPosY(), 7);
  for (const PartyField& field : kPartyFields) {
    EXPECT_EQ(ReadField(s.Sender(), field), f.sender.*field.member) << field.name;
  }
  EXPECT_EQ(ReadText(bytes, {job::kSender + 8, 130}), "Ann");  // the sender's first field
  EXPECT_EQ(ReadText(bytes, {job::kSender + 914, 259}), "ann@example.com");  // and its last
  EXPECT_EQ(s.LogoPath(), "C:\\logo.bmp");
  EXPECT_TRUE(s.CommentOn());
  EXPECT_TRUE(s.SenderOn());
  EXPECT_FALSE(s.DateOn());
  EXPECT_TRUE(s.ReceiversOn());
  EXPECT_EQ(s.Comment(), f.comment);
  EXPECT_TRUE(s.PagePerReceiver());
  EXPECT_EQ(s.ReceiverCount(), 32767);
  EXPECT_EQ(s.YResolution(), 392);
  EXPECT_EQ(s.PaperSize(), 9);
  for (std::size_t reserved : {0u, 1u, 2u, 3u, 4u, 5u}) EXPECT_EQ(bytes[1994 + reserved], 0);
  EXPECT_EQ(bytes[2002], 0);
  EXPECT_EQ(bytes[2003], 0);
  EXPECT_EQ(bytes[job::kSender], 0);  // the party record's reserved head
}

// A text that fills its field leaves no room for the NUL; a NUL of its own would end it early.
TEST(RecordEncoder, ATextThatDoesNotFitItsFieldIsNamed) {
  struct Case {
    const char* what;
    void (*set)(JobFields&, std::string);
    TextField field;
  };
  const Case cases[] = {
      {"sender 2726", [](JobFields& f, std::string t) { f.sender.entry2726 = t; },
       At(job::kSender, party::kEntry2726.field)},
      {"sender 2731", [](JobFields& f, std::string t) { f.sender.entry2731 = t; },
       At(job::kSender, party::kEntry2731.field)},
      {"logo path", [](JobFields& f, std::string t) { f.logo_path = t; }, job::kLogoPath},
      {"comment", [](JobFields& f, std::string t) { f.comment = t; }, job::kComment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<std::uint8_t, kJobSettingsSize> bytes{};
    JobFields f;
    c.set(f, std::string(c.field.width - 1, 'x'));
    EXPECT_FALSE(EncodeJobSettings(f, bytes));
    for (const std::string& bad : {std::string(c.field.width, 'x'), std::string("a\0b", 3)}) {
      c.set(f, bad);
      const std::optional<FieldOverflow> overflow = EncodeJobSettings(f, bytes);
      ASSERT_TRUE(overflow);
      EXPECT_EQ(overflow->field.offset, c.field.offset);
      EXPECT_EQ(overflow->length, bad.size());
    }
  }
}

}  // namespace
}  // namespace mc
