/*
 * Turns a job file's bytes into lines of text, with the size alone choosing the layout.
 * DescribeJobFile picks one of two describers, which read the fields and send each text through
 * DisplayText, and the Line overloads append the results to the caller's string. The describers
 * check no sizes themselves and rely on that choice.
 */
#include "tools/makecover-job/job_file_description.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/posix/kernel32/code_page.h"
#include "store/job_settings.h"
#include "store/party_record.h"

namespace mc::tools {
namespace {

// Five bytes hold the backslash, the "x", two digits and the closing null; an unsigned char never
// needs more than two digits, so 0x0A gives "\x0A".
void AppendEscaped(std::string& out, unsigned char c) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  out += hex;
}

void Line(std::string& out, std::string_view name, std::string_view value) {
  out.append(name).append(": ").append(value).append("\n");
}

void Line(std::string& out, std::string_view name, long value) {
  Line(out, name, std::to_string(value));
}

// The prefix keeps the same field names apart when several records go into one description, as
// "Sender." and "Receiver2." do.
void DescribeParty(std::string& out, const std::string& prefix, PartyBytes record,
                   unsigned code_page, std::span<const PartyField> fields) {
  for (const PartyField& f : fields) {
    Line(out, prefix + f.name, DisplayText(ReadField(record, f), code_page));
  }
}

void DescribeJobSettings(std::span<const std::uint8_t> file_bytes, unsigned code_page,
                         std::string& out) {
  // JobSettings is built here over a writable span of fixed size, while the file's bytes are
  // const, hence the copy. The input must be no longer than kJobSettingsSize, or std::copy would
  // run past the array.
  std::array<std::uint8_t, kJobSettingsSize> copy{};
  std::copy(file_bytes.begin(), file_bytes.end(), copy.begin());
  const JobSettings job{std::span<std::uint8_t, kJobSettingsSize>(copy)};
  // Reads the 16-bit number at an offset, so that the switches show the value stored in the file.
  const auto raw = [&](std::size_t offset) { return ReadInt16(copy, offset); };
  Line(out, "Kind", "job settings");
  Line(out, "PaperWidth", job.PaperWidth());
  Line(out, "PaperLength", job.PaperLength());
  Line(out, "Orientation", job.Orientation());
  Line(out, "Style", job.Style());
  Line(out, "LogoOn", raw(job::kLogoOn));
  Line(out, "LogoScale", job.LogoScale());
  Line(out, "LogoPosX", job.LogoPosX());
  Line(out, "LogoPosY", job.LogoPosY());
  DescribeParty(out, "Sender.", job.Sender(), code_page, kPartyFields);
  Line(out, "LogoPath", DisplayText(job.LogoPath(), code_page));
  Line(out, "CommentOn", raw(job::kCommentOn));
  Line(out, "SenderOn", raw(job::kSenderOn));
  Line(out, "DateOn", raw(job::kDateOn));
  Line(out, "ReceiversOn", raw(job::kReceiversOn));
  Line(out, "Comment", DisplayText(job.Comment(), code_page));
  Line(out, "PagePerReceiver", raw(job::kPagePerReceiver));
  Line(out, "ReceiverCount", job.ReceiverCount());
  Line(out, "YResolution", job.YResolution());
  Line(out, "PaperSize", job.PaperSize());
}

void DescribeReceiverList(std::span<const std::uint8_t> file_bytes, unsigned code_page,
                          std::string& out) {
  // The division leaves no remainder, as the caller has checked: 3519 bytes are 3 records of 1173.
  const std::size_t count = file_bytes.size() / kPartyRecordSize;
  Line(out, "Kind", "receiver list");
  Line(out, "Receivers", static_cast<long>(count));
  // Only the fields of a receiver's row are read from a receiver's record.
  for (std::size_t k = 0; k < count; ++k) {
    // Receivers are numbered from 1 in the text, though the records' offsets count from 0.
    DescribeParty(out, "Receiver" + std::to_string(k + 1) + ".",
                  file_bytes.subspan(k * kPartyRecordSize).first<kPartyRecordSize>(), code_page,
                  party::kReceiverRowFields);
  }
}

}  // namespace

// When decoding fails, the original bytes are walked instead of the decoded text, and those from
// 0x80 up are escaped too: they are not known to be UTF-8. After a successful decoding such bytes
// are parts of UTF-8 characters and pass unchanged. A line break is escaped either way.
std::string DisplayText(std::string_view bytes, unsigned code_page) {
  std::string decoded;
  const bool ok = plat::posix::CodePageToUtf8(bytes, code_page, decoded);
  std::string out;
  for (const char ch : ok ? std::string_view(decoded) : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || (!ok && c >= 0x80)) {
      AppendEscaped(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}

bool DescribeJobFile(std::span<const std::uint8_t> file_bytes, unsigned code_page, std::string& out,
                     std::string& error) {
  // The order of the two tests does not matter, since 2004 is not a multiple of 1173.
  if (file_bytes.size() == kJobSettingsSize) {
    DescribeJobSettings(file_bytes, code_page, out);
    return true;
  }
  // An empty file passes as well, 0 being a multiple, and is described as a list of 0 receivers.
  if (file_bytes.size() % kPartyRecordSize == 0) {
    DescribeReceiverList(file_bytes, code_page, out);
    return true;
  }
  // Reached before anything was appended, which is what leaves `out` unchanged on failure.
  error = "a file of " + std::to_string(file_bytes.size()) + " bytes is neither job settings (" +
          std::to_string(kJobSettingsSize) + " bytes) nor a receiver list (a multiple of " +
          std::to_string(kPartyRecordSize) + " bytes)";
  return false;
}

}  // namespace mc::tools
