// PartyRecord: the 1173-byte record of one party, the sender inside the job settings and each
// receiver of the receiver list file. Packed, little-endian, texts in the system code page,
// each ended by a NUL within its field. Its first 8 bytes are reserved (0); its six text fields
// follow without a gap, each printed after the label of the same number.
//
// kPartyFields is the one description of those fields: every reader and writer of a party record
// (the encoder, the text blocks, the front end, the tools' descriptions, the tests) goes through
// it, and the checks below it hold it to the record's size.
#ifndef MAKECOVER_STORE_PARTY_RECORD_H_
#define MAKECOVER_STORE_PARTY_RECORD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "store/record_bytes.h"

namespace mc {

constexpr std::size_t kPartyRecordSize = 1173;
// The bytes before the first field, always 0.
constexpr std::size_t kPartyReservedHead = 8;

// The receiver count of a job is a 16-bit signed number, so a list holds at most this many.
constexpr std::size_t kMaxReceivers = 32767;
// The largest receiver list file of any use: the most records and a last, partial record,
// which is ignored. A larger file is refused without being read.
constexpr std::size_t kMaxReceiverListBytes = (kMaxReceivers + 1) * kPartyRecordSize - 1;

// One party record's bytes, the sender's within the job settings or a receiver's.
using PartyBytes = std::span<const std::uint8_t, kPartyRecordSize>;

// The texts of a party record, given by value (store/record_encoder.h), one member a field, in
// the order of the record.
struct PartyFields {
  std::string entry2726;
  std::string entry2730;
  std::string entry2728;
  std::string entry2727;
  std::string entry2729;
  std::string entry2731;
};

// A text field of the party record: the label printed before it (a string of the label library,
// render/label_string.h), the name the tools show it under (makecover-job's options and
// descriptions), what it holds in words, where it lies in the record, and the member of
// PartyFields that holds it.
struct PartyField {
  plat::UINT label;
  const char* name;
  const char* holds;
  TextField field;
  std::string PartyFields::*member;
};

// Every field of the party record, in the order the sender block prints them and the tools list
// them.
// clang-format off
inline constexpr PartyField kPartyFields[] = {
    // label  name          holds         offset width  member
    {2726,    "Name",       "name",       {8,   130},   &PartyFields::entry2726},
    {2728,    "Company",    "company",    {396, 130},   &PartyFields::entry2728},
    {2727,    "Department", "department", {526, 130},   &PartyFields::entry2727},
    {2729,    "Phone",      "phone",      {656, 258},   &PartyFields::entry2729},
    {2730,    "Fax",        "fax number", {138, 258},   &PartyFields::entry2730},
    {2731,    "Email",      "e-mail",     {914, 259},   &PartyFields::entry2731},
};
// clang-format on

namespace party {

// The field printed after label `label`; a label of no field does not compile.
consteval const PartyField& FieldOfLabel(plat::UINT label) {
  for (const PartyField& f : kPartyFields) {
    if (f.label == label) return f;
  }
  throw "no field of the party record has this label";
}

inline constexpr const PartyField& kEntry2726 = FieldOfLabel(2726);
inline constexpr const PartyField& kEntry2730 = FieldOfLabel(2730);
inline constexpr const PartyField& kEntry2728 = FieldOfLabel(2728);
inline constexpr const PartyField& kEntry2727 = FieldOfLabel(2727);
inline constexpr const PartyField& kEntry2729 = FieldOfLabel(2729);
inline constexpr const PartyField& kEntry2731 = FieldOfLabel(2731);

// The fields of a receiver's row in the receiver list, first column then second. No other field
// of a receiver's record is read.
inline constexpr PartyField kReceiverRowFields[] = {kEntry2726, kEntry2730};

// The fields in the order of the record.
consteval std::array<PartyField, std::size(kPartyFields)> FieldsInRecordOrder() {
  std::array<PartyField, std::size(kPartyFields)> fields{};
  for (std::size_t k = 0; k < fields.size(); ++k) fields[k] = kPartyFields[k];
  for (std::size_t k = 1; k < fields.size(); ++k) {
    for (std::size_t j = k; j > 0 && fields[j].field.offset < fields[j - 1].field.offset; --j) {
      const PartyField moved = fields[j];
      fields[j] = fields[j - 1];
      fields[j - 1] = moved;
    }
  }
  return fields;
}
inline constexpr std::array<PartyField, std::size(kPartyFields)> kFieldsInRecordOrder =
    FieldsInRecordOrder();

// The fields tile the record after its reserved head: each begins where the one before it ends,
// none is empty, the last ends with the record; and no two share a label or a member.
consteval bool FieldsTileTheRecord() {
  std::size_t end = kPartyReservedHead;
  for (const PartyField& f : kFieldsInRecordOrder) {
    if (f.field.offset != end || f.field.width == 0) return false;
    end = f.field.offset + f.field.width;
  }
  return end == kPartyRecordSize;
}
consteval bool FieldsAreDistinct() {
  for (std::size_t k = 0; k < std::size(kPartyFields); ++k) {
    for (std::size_t j = 0; j < k; ++j) {
      if (kPartyFields[k].label == kPartyFields[j].label ||
          kPartyFields[k].member == kPartyFields[j].member) {
        return false;
      }
    }
  }
  return true;
}
static_assert(FieldsTileTheRecord());
static_assert(FieldsAreDistinct());
static_assert(std::size(kPartyFields) * sizeof(std::string) == sizeof(PartyFields),
              "every member of PartyFields is a field of the table");

}  // namespace party

// A text field of a party record that starts `base` bytes into a larger record.
constexpr TextField At(std::size_t base, TextField field) {
  return {base + field.offset, field.width};
}

// The text of `field` in a party record: its bytes up to the first NUL, never past the field.
inline std::string_view ReadField(PartyBytes record, const PartyField& field) {
  return ReadText(record, field.field);
}

}  // namespace mc

#endif  // MAKECOVER_STORE_PARTY_RECORD_H_
