#include "store/record_encoder.h"

#include <algorithm>

namespace mc {
namespace {

// Stores `text` in `field` (NUL-filled); the overflow when it does not fit.
std::optional<FieldOverflow> PutText(std::span<std::uint8_t> record, TextField field,
                                     std::string_view text) {
  if (!FitsField(field, text) || !WriteText(record, field, text)) {
    return FieldOverflow{field, text.size()};
  }
  return std::nullopt;
}

std::optional<FieldOverflow> PutParty(std::span<std::uint8_t> record, std::size_t base,
                                      const PartyFields& party) {
  for (const PartyField& f : party::kFieldsInRecordOrder) {
    if (auto overflow = PutText(record, At(base, f.field), party.*f.member)) return overflow;
  }
  return std::nullopt;
}

// `text` cut to what its field holds (up to a NUL of its own).
std::string_view Cut(TextField field, std::string_view text) {
  return text.substr(0, std::min(text.find('\0'), field.width - 1));
}

PartyFields CutParty(const PartyFields& party) {
  PartyFields cut = party;
  for (const PartyField& f : kPartyFields) {
    cut.*f.member = std::string(Cut(f.field, party.*f.member));
  }
  return cut;
}

}  // namespace

std::optional<FieldOverflow> EncodeJobSettings(const JobFields& job,
                                               std::span<std::uint8_t, kJobSettingsSize> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  WriteInt16(out, job::kPaperWidth, job.paper_width);
  WriteInt16(out, job::kPaperLength, job.paper_length);
  WriteInt16(out, job::kOrientation, job.orientation);
  WriteInt16(out, job::kStyle, job.style);
  WriteInt16(out, job::kLogoOn, job.logo_on);
  WriteInt16(out, job::kLogoScale, job.logo_scale);
  WriteInt16(out, job::kLogoPosX, job.logo_pos_x);
  WriteInt16(out, job::kLogoPosY, job.logo_pos_y);
  if (auto overflow = PutParty(out, job::kSender, job.sender)) return overflow;
  if (auto overflow = PutText(out, job::kLogoPath, job.logo_path)) return overflow;
  WriteInt16(out, job::kCommentOn, job.comment_on);
  WriteInt16(out, job::kSenderOn, job.sender_on);
  WriteInt16(out, job::kDateOn, job.date_on);
  WriteInt16(out, job::kReceiversOn, job.receivers_on);
  if (auto overflow = PutText(out, job::kComment, job.comment)) return overflow;
  WriteInt16(out, job::kPagePerReceiver, job.page_per_receiver);
  WriteInt16(out, job::kReceiverCount, job.receiver_count);
  WriteInt16(out, job::kYResolution, job.y_resolution);
  WriteInt16(out, job::kPaperSize, job.paper_size);
  return std::nullopt;
}

std::optional<FieldOverflow> EncodePartyRecord(const PartyFields& party,
                                               std::span<std::uint8_t, kPartyRecordSize> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  return PutParty(out, 0, party);
}

std::array<std::uint8_t, kJobSettingsSize> JobSettingsBytes(const JobFields& job) {
  JobFields cut = job;
  cut.sender = CutParty(job.sender);
  cut.logo_path = std::string(Cut(job::kLogoPath, job.logo_path));
  cut.comment = std::string(Cut(job::kComment, job.comment));
  std::array<std::uint8_t, kJobSettingsSize> bytes{};
  EncodeJobSettings(cut, bytes);
  return bytes;
}

std::vector<std::uint8_t> ReceiverListBytes(std::span<const PartyFields> receivers) {
  std::vector<std::uint8_t> bytes(receivers.size() * kPartyRecordSize);
  for (std::size_t k = 0; k < receivers.size(); ++k) {
    EncodePartyRecord(CutParty(receivers[k]),
                      std::span<std::uint8_t, kPartyRecordSize>(bytes.data() + k * kPartyRecordSize,
                                                                kPartyRecordSize));
  }
  return bytes;
}

}  // namespace mc
