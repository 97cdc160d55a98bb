// JobSettings: the 2004-byte job settings record the fax driver's user interface leaves in
// "<application data>\<printer stem>-FAX_INFO.dat". Packed, 16-bit little-endian integers,
// texts in the system code page ended by a NUL within their field; flags are 0 (off) or any
// other value (on).
//
//   offset  width  field            meaning
//        0      2  PaperWidth       tenths of a millimetre
//        2      2  PaperLength      tenths of a millimetre
//        4      2  Orientation      1 portrait, any other value landscape
//        6      2  Style            template section STYLE<n>; 0 = no cover page
//        8      2  LogoOn           flag
//       10      2  LogoScale        percent
//       12      2  LogoPosX         percent of the free width
//       14      2  LogoPosY         percent of the free height
//       16   1173  Sender           PartyRecord
//     1189    261  LogoPath         text
//     1450      2  CommentOn        flag
//     1452      2  SenderOn         flag
//     1454      2  DateOn           flag
//     1456      2  ReceiversOn      flag
//     1458    530  Comment          text
//     1988      2  PagePerReceiver  flag
//     1990      2  ReceiverCount
//     1992      2  YResolution      dots per inch (392 counts as 196 for the page metrics)
//     1994      6  reserved
//     2000      2  PaperSize        DMPAPER_ code
//     2002      2  reserved
//   total 2004
//
// JobSettings reads a record's bytes and changes none of them; JobRecord holds a record of its
// own, the file's bytes exactly as read, and is the one place that changes fields of it.
#ifndef MAKECOVER_STORE_JOB_SETTINGS_H_
#define MAKECOVER_STORE_JOB_SETTINGS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "store/party_record.h"
#include "store/record_bytes.h"

namespace mc {

constexpr std::size_t kJobSettingsSize = 2004;
constexpr char kJobSettingsSuffix[] = "-FAX_INFO.dat";

namespace job {
constexpr std::size_t kPaperWidth = 0;
constexpr std::size_t kPaperLength = 2;
constexpr std::size_t kOrientation = 4;
constexpr std::size_t kStyle = 6;
constexpr std::size_t kLogoOn = 8;
constexpr std::size_t kLogoScale = 10;
constexpr std::size_t kLogoPosX = 12;
constexpr std::size_t kLogoPosY = 14;
constexpr std::size_t kSender = 16;
constexpr TextField kLogoPath{1189, 261};
constexpr std::size_t kCommentOn = 1450;
constexpr std::size_t kSenderOn = 1452;
constexpr std::size_t kDateOn = 1454;
constexpr std::size_t kReceiversOn = 1456;
constexpr TextField kComment{1458, 530};
constexpr std::size_t kPagePerReceiver = 1988;
constexpr std::size_t kReceiverCount = 1990;
constexpr std::size_t kYResolution = 1992;
constexpr std::size_t kPaperSize = 2000;
static_assert(kSender + kPartyRecordSize == kLogoPath.offset);
static_assert(kLogoPath.offset + kLogoPath.width == kCommentOn);
static_assert(kComment.offset + kComment.width == kPagePerReceiver);
}  // namespace job

// A read-only view of a record's fields.
class JobSettings {
 public:
  explicit JobSettings(std::span<const std::uint8_t, kJobSettingsSize> bytes) : bytes_(bytes) {}

  std::span<const std::uint8_t, kJobSettingsSize> bytes() const { return bytes_; }

  std::int16_t PaperWidth() const { return Int(job::kPaperWidth); }
  std::int16_t PaperLength() const { return Int(job::kPaperLength); }
  std::int16_t Orientation() const { return Int(job::kOrientation); }
  std::int16_t Style() const { return Int(job::kStyle); }
  bool LogoOn() const { return Int(job::kLogoOn) != 0; }
  std::int16_t LogoScale() const { return Int(job::kLogoScale); }
  std::int16_t LogoPosX() const { return Int(job::kLogoPosX); }
  std::int16_t LogoPosY() const { return Int(job::kLogoPosY); }
  PartyBytes Sender() const { return PartyBytes(bytes_.data() + job::kSender, kPartyRecordSize); }
  std::string_view LogoPath() const { return ReadText(bytes_, job::kLogoPath); }
  bool CommentOn() const { return Int(job::kCommentOn) != 0; }
  bool SenderOn() const { return Int(job::kSenderOn) != 0; }
  bool DateOn() const { return Int(job::kDateOn) != 0; }
  bool ReceiversOn() const { return Int(job::kReceiversOn) != 0; }
  std::string_view Comment() const { return ReadText(bytes_, job::kComment); }
  bool PagePerReceiver() const { return Int(job::kPagePerReceiver) != 0; }
  std::int16_t ReceiverCount() const { return Int(job::kReceiverCount); }
  std::int16_t YResolution() const { return Int(job::kYResolution); }
  std::int16_t PaperSize() const { return Int(job::kPaperSize); }

 private:
  std::int16_t Int(std::size_t offset) const { return ReadInt16(bytes_, offset); }
  std::span<const std::uint8_t, kJobSettingsSize> bytes_;
};

// A job settings record of its own (all zeros until given bytes), read through settings(); the
// bytes it was made from can change or go without changing it.
class JobRecord {
 public:
  JobRecord() = default;
  explicit JobRecord(std::span<const std::uint8_t, kJobSettingsSize> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
  }

  JobSettings settings() const { return JobSettings(bytes_); }
  std::span<const std::uint8_t, kJobSettingsSize> bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, kJobSettingsSize> bytes_{};
};

// The settings are usable when the file was read, has exactly 2004 bytes and its Style is not
// 0 (Style is looked at only in a file of that size).
bool JobSettingsUsable(std::span<const std::uint8_t> file_bytes);

}  // namespace mc

#endif  // MAKECOVER_STORE_JOB_SETTINGS_H_
