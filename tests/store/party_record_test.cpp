// The party record: where each field lies, under which label and name, as the encoder writes it
// and the readers read it.
#include "store/party_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/record_encoder.h"

namespace mc {
namespace {

// The record's fields as the driver lays them out, in the order of the record.
struct Layout {
  std::string PartyFields::*member;
  plat::UINT label;
  const char* name;
  std::size_t offset;
  std::size_t width;
};
constexpr Layout kLayout[] = {
    {&PartyFields::entry2726, 2726, "Name", 8, 130},
    {&PartyFields::entry2730, 2730, "Fax", 138, 258},
    {&PartyFields::entry2728, 2728, "Company", 396, 130},
    {&PartyFields::entry2727, 2727, "Department", 526, 130},
    {&PartyFields::entry2729, 2729, "Phone", 656, 258},
    {&PartyFields::entry2731, 2731, "Email", 914, 259},
};

const PartyField* FieldOf(std::string PartyFields::*member) {
  const auto it = std::find_if(std::begin(kPartyFields), std::end(kPartyFields),
                               [&](const PartyField& f) { return f.member == member; });
  return it == std::end(kPartyFields) ? nullptr : &*it;
}

TEST(PartyRecord, EachMembersFieldHasItsLabelNameAndPlace) {
  for (const Layout& l : kLayout) {
    SCOPED_TRACE(l.label);
    const PartyField* field = FieldOf(l.member);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->label, l.label);
    EXPECT_STREQ(field->name, l.name);
    EXPECT_EQ(field->field.offset, l.offset);
    EXPECT_EQ(field->field.width, l.width);
  }
  std::vector<plat::UINT> printed;
  for (const PartyField& f : kPartyFields) printed.push_back(f.label);
  EXPECT_EQ(printed, (std::vector<plat::UINT>{2726, 2728, 2727, 2729, 2730, 2731}));
  std::vector<std::size_t> in_record;
  for (const PartyField& f : party::kFieldsInRecordOrder) in_record.push_back(f.field.offset);
  EXPECT_EQ(in_record, (std::vector<std::size_t>{8, 138, 396, 526, 656, 914}));
  ASSERT_EQ(std::size(party::kReceiverRowFields), 2u);
  EXPECT_EQ(party::kReceiverRowFields[0].label, 2726u);
  EXPECT_EQ(party::kReceiverRowFields[1].label, 2730u);
  EXPECT_EQ(party::kEntry2731.field.offset, 914u);
}

// A text that fills its field up to the NUL lies there and nowhere else, and reads back through
// its field; one byte more does not fit and is named by its place.
TEST(PartyRecord, AFullTextFillsItsFieldAndOneByteMoreIsRefused) {
  for (const Layout& l : kLayout) {
    SCOPED_TRACE(l.label);
    const PartyField* field = FieldOf(l.member);
    ASSERT_NE(field, nullptr);
    PartyFields party;
    party.*l.member = std::string(l.width - 1, 'x');
    std::array<std::uint8_t, kPartyRecordSize> record;
    record.fill(0xEE);
    ASSERT_FALSE(EncodePartyRecord(party, record));
    for (std::size_t k = 0; k < kPartyRecordSize; ++k) {
      const bool inside = k >= l.offset && k < l.offset + l.width - 1;
      ASSERT_EQ(record[k], inside ? 'x' : 0) << "byte " << k;
    }
    EXPECT_EQ(ReadField(record, *field), party.*l.member);

    party.*l.member += 'x';
    const std::optional<FieldOverflow> overflow = EncodePartyRecord(party, record);
    ASSERT_TRUE(overflow);
    EXPECT_EQ(overflow->field.offset, l.offset);
    EXPECT_EQ(overflow->length, l.width);
  }
}

// Every field given: each in its place, and the sender's at its place in the job settings.
TEST(PartyRecord, EveryFieldLiesAtItsPlaceInBothRecords) {
  PartyFields party;
  for (const Layout& l : kLayout) party.*l.member = "text " + std::to_string(l.label);
  std::array<std::uint8_t, kPartyRecordSize> record{};
  ASSERT_FALSE(EncodePartyRecord(party, record));
  JobFields job;
  job.sender = party;
  const std::array<std::uint8_t, kJobSettingsSize> settings = JobSettingsBytes(job);
  for (const Layout& l : kLayout) {
    SCOPED_TRACE(l.label);
    const std::string text = "text " + std::to_string(l.label);
    EXPECT_EQ(ReadText(record, {l.offset, l.width}), text);
    EXPECT_EQ(ReadText(settings, {16 + l.offset, l.width}), text);
  }
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(record[k], 0) << "reserved byte " << k;
  std::vector<std::uint8_t> two_records(record.begin(), record.end());
  two_records.insert(two_records.end(), record.begin(), record.end());
  EXPECT_EQ(ReceiverListBytes(std::vector<PartyFields>{party, party}), two_records);
}

// Of several texts that do not fit, the first in the order of the record is named (not the first
// the sender block prints).
TEST(PartyRecord, TheFirstOverflowInTheRecordIsNamed) {
  PartyFields party;
  party.entry2728 = std::string(130, 'c');  // printed second, third in the record
  party.entry2730 = std::string(258, 'f');  // printed fifth, second in the record
  std::array<std::uint8_t, kPartyRecordSize> record{};
  const std::optional<FieldOverflow> overflow = EncodePartyRecord(party, record);
  ASSERT_TRUE(overflow);
  EXPECT_EQ(overflow->field.offset, 138u);
  EXPECT_EQ(overflow->length, 258u);
}

}  // namespace
}  // namespace mc
