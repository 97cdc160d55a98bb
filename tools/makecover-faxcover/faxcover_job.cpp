#include "tools/makecover-faxcover/faxcover_job.h"

#include <charconv>
#include <ctime>
#include <span>

#include "platform/posix/kernel32/code_page.h"
#include "store/record_bytes.h"
#include "tools/makecover-faxcover/hylafax_page_size.h"

namespace mc::tools {
namespace {

constexpr unsigned kCodePages[] = {1252, 1250, 1251, 1253, 1254, 1257, 932, 936, 949, 950};
constexpr std::size_t kReceiverColumnCharacters = 30;
constexpr std::size_t kMaxDateTextBytes = 200;

// Drivers whose label library is QEVAREC.DLL and QEVBREC.DLL (app/driver_model_table.h).
constexpr char kQevaDriver[] = "VZ 5220DX (FAX) Driver";
constexpr char kQevbDriver[] = "VZ5210DXNv (FAX) Driver";

std::size_t Characters(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// The first `characters` characters of `utf8` (whole UTF-8 sequences) and the rest.
std::size_t PrefixBytes(std::string_view utf8, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (seen == characters) return i;
      ++seen;
    }
  }
  return utf8.size();
}

std::optional<int> PositiveNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

// A text of the page and where it goes.
struct PageText {
  std::string what;  // the option, for messages
  std::string utf8;
};

// The first code page that holds every text, or 0.
unsigned CommonCodePage(const std::vector<PageText>& texts) {
  for (const unsigned cp : kCodePages) {
    bool holds = true;
    std::string narrow;
    for (const PageText& text : texts) {
      if (!plat::posix::Utf8ToCodePage(text.utf8, cp, narrow)) {
        holds = false;
        break;
      }
    }
    if (holds) return cp;
  }
  return 0;
}

// The option whose text no code page holds (for the message).
std::string UnconvertibleText(const std::vector<PageText>& texts) {
  std::string narrow;
  for (const PageText& text : texts) {
    bool any = false;
    for (const unsigned cp : kCodePages)
      any = any || plat::posix::Utf8ToCodePage(text.utf8, cp, narrow);
    if (!any) return text.what;
  }
  return "the texts together";
}

bool Narrow(const PageText& text, unsigned cp, std::string& out, std::string& error) {
  if (plat::posix::Utf8ToCodePage(text.utf8, cp, out) && out.find('\0') == std::string::npos) {
    return true;
  }
  error = text.what + ": the text holds a character that cannot be printed";
  return false;
}

bool PutField(std::span<std::uint8_t> record, TextField field, const PageText& text, unsigned cp,
              std::string& error) {
  std::string bytes;
  if (!Narrow(text, cp, bytes, error)) return false;
  if (!WriteText(record, field, bytes)) {
    error = text.what + ": the text takes " + std::to_string(bytes.size()) +
            " bytes; its field holds at most " + std::to_string(field.width - 1);
    return false;
  }
  return true;
}

std::string DateText(const std::string& format, const plat::SYSTEMTIME& now) {
  std::tm tm{};
  tm.tm_year = now.wYear - 1900;
  tm.tm_mon = now.wMonth - 1;
  tm.tm_mday = now.wDay;
  tm.tm_hour = now.wHour;
  tm.tm_min = now.wMinute;
  tm.tm_sec = now.wSecond;
  tm.tm_wday = now.wDayOfWeek;
  tm.tm_isdst = -1;
  char text[kMaxDateTextBytes + 1] = {};
  const std::size_t length = std::strftime(text, sizeof text, format.c_str(), &tm);
  return std::string(text, length);
}

bool DriverFor(const std::optional<std::string>& labels, std::string& driver, std::string& error) {
  if (!labels || *labels == "QEVA" || *labels == "qeva") {
    driver = kQevaDriver;
  } else if (*labels == "QEVB" || *labels == "qevb") {
    driver = kQevbDriver;
  } else {
    error = "--labels: \"" + labels->substr(0, 40) + "\" is not QEVA or QEVB";
    return false;
  }
  return true;
}

std::string Value(const std::optional<std::string>& option) { return option.value_or(""); }

}  // namespace

std::vector<std::string> CommentLines(const std::string& comments, int max_length) {
  std::vector<std::string> lines;
  std::string_view rest = comments;
  while (true) {
    const std::size_t newline = rest.find('\n');
    const std::size_t escaped = rest.find("\\n");
    const std::size_t end = std::min(newline, escaped);
    std::string_view line = rest.substr(0, end);
    while (max_length > 0 && Characters(line) > static_cast<std::size_t>(max_length)) {
      const std::size_t limit = PrefixBytes(line, static_cast<std::size_t>(max_length));
      const std::size_t blank = line.substr(0, limit + 1).find_last_of(' ');
      const std::size_t cut = blank != std::string_view::npos && blank > 0 ? blank : limit;
      lines.emplace_back(line.substr(0, cut));
      line = line.substr(cut);
      if (!line.empty() && line[0] == ' ') line.remove_prefix(1);
    }
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + (end == escaped && end != newline ? 2 : 1));
  }
  return lines;
}

bool MakeFaxcoverJob(const FaxcoverOptions& options, const FaxcoverSettings& settings,
                     const plat::SYSTEMTIME& now, FaxcoverJob& job, std::string& error) {
  if (!options.to_fax || options.to_fax->empty()) {
    error = "no fax number of the receiver (-n)";
    return false;
  }
  int max_lines = kDefaultMaxCommentLines;
  if (options.max_lines) {
    const auto value = PositiveNumber(*options.max_lines);
    if (!value) {
      error = "-m: \"" + options.max_lines->substr(0, 20) + "\" is not a number above 0";
      return false;
    }
    max_lines = *value;
  }
  int max_length = 0;
  if (options.max_length) {
    const auto value = PositiveNumber(*options.max_length);
    if (!value) {
      error = "-z: \"" + options.max_length->substr(0, 20) + "\" is not a number above 0";
      return false;
    }
    max_length = *value;
  }
  const HylafaxPageSize* paper = FindHylafaxPageSize(options.page_size.value_or("a4"));
  if (paper == nullptr) {
    error = "-s: \"" + options.page_size->substr(0, 40) + "\" is no page size of pagesizes(5)";
    return false;
  }
  const std::optional<std::string>& style_text = options.style ? options.style : settings.style;
  int style = 1;
  if (style_text) {
    const auto value = PositiveNumber(*style_text);
    if (!value || *value > INT16_MAX) {
      error = "--style: \"" + style_text->substr(0, 20) + "\" is not a style number";
      return false;
    }
    style = *value;
  }
  if (!DriverFor(options.labels ? options.labels : settings.labels, job.driver_name, error)) {
    return false;
  }

  std::vector<std::string> comment = CommentLines(Value(options.comments), max_length);
  if (!options.max_lines && comment.size() > static_cast<std::size_t>(max_lines)) {
    error = "-c: " + std::to_string(comment.size()) + " comment lines; at most " +
            std::to_string(max_lines) + " (-m allows more)";
    return false;
  }
  if (comment.size() > static_cast<std::size_t>(max_lines)) {
    comment.resize(static_cast<std::size_t>(max_lines));  // above 0
  }

  const std::string to = Value(options.to);
  const std::string to_details =
      Joined({Value(options.to_company), Value(options.to_location)}, ", ");
  std::string to_column = to;
  std::string to_line;
  if (!to_details.empty()) {
    const std::string with_details = to.empty() ? to_details : to + " (" + to_details + ")";
    if (Characters(with_details) <= kReceiverColumnCharacters) {
      to_column = with_details;
    } else {
      to_line = to_details;
    }
  }
  if (options.to_voice && !options.to_voice->empty()) {
    to_line = Joined({to_line, "voice " + *options.to_voice}, ", ");
  }

  std::vector<PageText> extra;
  for (std::size_t i = 1; i < comment.size(); ++i) extra.push_back({"-c", comment[i]});
  if (options.regarding && !options.regarding->empty()) {
    extra.push_back({"-r", "Regarding: " + *options.regarding});
  }
  if (options.pages && !options.pages->empty()) extra.push_back({"-p", "Pages: " + *options.pages});
  if (!to_line.empty()) extra.push_back({"-x, -l, -v", "To: " + to_line});

  const PageText comment_text{"-c", comment.empty() ? std::string() : comment[0]};
  const PageText date{"-D", options.date_format ? DateText(*options.date_format, now) : ""};
  if (options.date_format && !options.date_format->empty() && date.utf8.empty()) {
    error = "-D: \"" + options.date_format->substr(0, 40) + "\" gives no date text (or more than " +
            std::to_string(kMaxDateTextBytes) + " bytes)";
    return false;
  }
  struct SenderText {
    TextField field;
    PageText text;
  };
  const SenderText sender[] = {
      {party::kEntry2726, {"-f", Value(options.from)}},
      {party::kEntry2728, {"-X", Value(options.from_company)}},
      {party::kEntry2727, {"-L", Value(options.from_location)}},
      {party::kEntry2729, {"-V", Value(options.from_voice)}},
      {party::kEntry2730, {"-N", Value(options.from_fax)}},
      {party::kEntry2731, {"-M", Value(options.from_mail)}},
  };
  const PageText receiver_name{"-t", to_column};
  const PageText receiver_fax{"-n", *options.to_fax};

  std::vector<PageText> all = extra;
  all.push_back(comment_text);
  all.push_back(date);
  all.push_back(receiver_name);
  all.push_back(receiver_fax);
  for (const SenderText& s : sender) all.push_back(s.text);
  job.code_page = CommonCodePage(all);
  if (job.code_page == 0) {
    error = UnconvertibleText(all) + ": the text is not valid UTF-8 or mixes scripts that no " +
            "code page holds together";
    return false;
  }
  const unsigned cp = job.code_page;

  std::span<std::uint8_t> bytes(job.settings);
  bool any_sender = false;
  for (const SenderText& s : sender) {
    if (!PutField(bytes, At(job::kSender, s.field), s.text, cp, error)) return false;
    any_sender = any_sender || !s.text.utf8.empty();
  }
  if (!PutField(bytes, job::kComment, comment_text, cp, error)) return false;
  job.extra_lines.clear();
  for (const PageText& line : extra) {
    std::string narrow;
    if (!Narrow(line, cp, narrow, error)) return false;
    if (narrow.size() > kMaxExtraLineBytes) {
      error = line.what + ": a line of " + std::to_string(narrow.size()) + " bytes; at most " +
              std::to_string(kMaxExtraLineBytes);
      return false;
    }
    job.extra_lines.push_back(std::move(narrow));
  }
  if (!Narrow(date, cp, job.date_text, error)) return false;
  if (!PutField(job.receiver, party::kEntry2726, receiver_name, cp, error) ||
      !PutField(job.receiver, party::kEntry2730, receiver_fax, cp, error)) {
    return false;
  }
  job.logo_file = options.logo ? options.logo : settings.logo;
  if (job.logo_file && job.logo_file->empty()) job.logo_file.reset();
  job.template_file = options.template_name;
  WriteInt16(bytes, job::kPaperWidth, paper->width);
  WriteInt16(bytes, job::kPaperLength, paper->length);
  WriteInt16(bytes, job::kOrientation, 1);
  WriteInt16(bytes, job::kStyle, static_cast<std::int16_t>(style));
  WriteInt16(bytes, job::kLogoOn, job.logo_file ? 1 : 0);
  WriteInt16(bytes, job::kLogoScale, 100);
  WriteInt16(bytes, job::kLogoPosX, 100);
  WriteInt16(bytes, job::kLogoPosY, 0);
  WriteInt16(bytes, job::kCommentOn, !comment_text.utf8.empty() || !extra.empty() ? 1 : 0);
  WriteInt16(bytes, job::kSenderOn, any_sender ? 1 : 0);
  WriteInt16(bytes, job::kDateOn, 1);
  WriteInt16(bytes, job::kReceiversOn, 1);
  WriteInt16(bytes, job::kPagePerReceiver, 0);
  WriteInt16(bytes, job::kReceiverCount, 1);
  WriteInt16(bytes, job::kYResolution, kFaxcoverYResolution);
  WriteInt16(bytes, job::kPaperSize, paper->paper_code);
  return true;
}

}  // namespace mc::tools
