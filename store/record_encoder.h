// The encoders of the two record formats (store/job_settings.h, store/party_record.h): every field
// given by value, texts as narrow bytes of the system code page. This is the one place that lays
// out a record; the tools, the faxcover front end, the tests and the benchmarks make their records
// here.
#ifndef MAKECOVER_STORE_RECORD_ENCODER_H_
#define MAKECOVER_STORE_RECORD_ENCODER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/job_settings.h"
#include "store/party_record.h"
#include "store/record_bytes.h"

namespace mc {

// Every field of a job settings record. Flags are 0 (off) or any other value (on).
struct JobFields {
  std::int16_t paper_width = 0;
  std::int16_t paper_length = 0;
  std::int16_t orientation = 0;
  std::int16_t style = 0;
  std::int16_t logo_on = 0;
  std::int16_t logo_scale = 0;
  std::int16_t logo_pos_x = 0;
  std::int16_t logo_pos_y = 0;
  PartyFields sender;
  std::string logo_path;
  std::int16_t comment_on = 0;
  std::int16_t sender_on = 0;
  std::int16_t date_on = 0;
  std::int16_t receivers_on = 0;
  std::string comment;
  std::int16_t page_per_receiver = 0;
  std::int16_t receiver_count = 0;
  std::int16_t y_resolution = 0;
  std::int16_t paper_size = 0;
};

// Whether `text` fits `field` with its NUL (and holds none of its own).
inline bool FitsField(TextField field, std::string_view text) {
  return text.size() < field.width && text.find('\0') == std::string_view::npos;
}

// A text that does not fit its field: the field (at its place in the whole record) and the text.
struct FieldOverflow {
  TextField field;
  std::size_t length;
};

// Encodes `job` into `out`, every byte (the reserved ones 0). Nothing when every text fits;
// otherwise the first that does not, in the order of the record, and `out` is not to be used.
std::optional<FieldOverflow> EncodeJobSettings(const JobFields& job,
                                               std::span<std::uint8_t, kJobSettingsSize> out);
std::optional<FieldOverflow> EncodePartyRecord(const PartyFields& party,
                                               std::span<std::uint8_t, kPartyRecordSize> out);

// The records of `job` and of a receiver list of `receivers`, for callers whose texts are known
// to fit (tests, benchmarks): a text that does not fit is cut to its field.
std::array<std::uint8_t, kJobSettingsSize> JobSettingsBytes(const JobFields& job);
std::vector<std::uint8_t> ReceiverListBytes(std::span<const PartyFields> receivers);

}  // namespace mc

#endif  // MAKECOVER_STORE_RECORD_ENCODER_H_
