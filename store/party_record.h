// PartyRecord: the 1173-byte record of one party, the sender inside the job settings and each
// receiver of the receiver list file. Packed, little-endian, texts in the system code page,
// each ended by a NUL within its field.
//
//   offset  width  field      printed after label
//        0      8  reserved
//        8    130  Entry2726  2726  (receiver list: first column)
//      138    258  Entry2730  2730  (receiver list: second column)
//      396    130  Entry2728  2728
//      526    130  Entry2727  2727
//      656    258  Entry2729  2729
//      914    259  Entry2731  2731
//   total 1173
#ifndef MAKECOVER_STORE_PARTY_RECORD_H_
#define MAKECOVER_STORE_PARTY_RECORD_H_

#include <cstddef>

#include "store/record_bytes.h"

namespace mc {

constexpr std::size_t kPartyRecordSize = 1173;

// The receiver count of a job is a 16-bit signed number, so a list holds at most this many.
constexpr std::size_t kMaxReceivers = 32767;
// The largest receiver list file of any use: the most records and a last, partial record,
// which is ignored. A larger file is refused without being read.
constexpr std::size_t kMaxReceiverListBytes = (kMaxReceivers + 1) * kPartyRecordSize - 1;

namespace party {
constexpr TextField kEntry2726{8, 130};
constexpr TextField kEntry2730{138, 258};
constexpr TextField kEntry2728{396, 130};
constexpr TextField kEntry2727{526, 130};
constexpr TextField kEntry2729{656, 258};
constexpr TextField kEntry2731{914, 259};
}  // namespace party

// A text field of a party record that starts `base` bytes into a larger record.
constexpr TextField At(std::size_t base, TextField field) {
  return {base + field.offset, field.width};
}

}  // namespace mc

#endif  // MAKECOVER_STORE_PARTY_RECORD_H_
