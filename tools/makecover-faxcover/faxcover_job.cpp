#include "tools/makecover-faxcover/faxcover_job.h"

#include <charconv>
#include <ctime>
#include <new>
#include <span>

#include "platform/posix/kernel32/code_page.h"
#include "store/record_bytes.h"
#include "tools/makecover-faxcover/hylafax_page_size.h"
#include "tools/makecover-faxcover/message_text.h"

namespace mc::tools {
namespace {

// The characters of the receiver row's first column that stay clear of its second column on any
// page: the body font's widest letters ('@', 'W', a CJK ideograph: 26, 25 and 25 pixels of an A4
// page at 200 dpi, whose column holds 586) after the longest label of the label libraries
// ("  Nombre: ", 140 pixels) fit 17 times; every size scales with the page.
constexpr std::size_t kReceiverColumnCharacters = 16;
constexpr std::size_t kMaxDateTextBytes = 200;
// Comment lines kept when -m sets no number: more than any page holds, which then ends the text
// it has no room for with "...".
constexpr std::size_t kMaxCommentLines = 200;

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

// A conversion between code pages that failed for lack of memory throws, as a failed allocation
// does: it says nothing about the text. An unknown code page or a character that the other code
// page does not have is the answer false.
void ThrowIfOutOfMemory(plat::posix::ConversionFault fault) {
  if (fault == plat::posix::ConversionFault::kNoMemory) throw std::bad_alloc();
}

bool FromCodePage(const std::string& raw, unsigned cp, std::string& utf8) {
  plat::posix::ConversionFault fault{};
  const bool done = plat::posix::CodePageToUtf8(raw, cp, utf8, &fault);
  ThrowIfOutOfMemory(fault);
  return done;
}

bool ToCodePage(std::string_view utf8, unsigned cp, std::string& narrow) {
  plat::posix::ConversionFault fault{};
  const bool done = plat::posix::Utf8ToCodePage(utf8, cp, narrow, &fault);
  ThrowIfOutOfMemory(fault);
  return done;
}

// An option's text as UTF-8: as it is when it is valid UTF-8, else read as ISO-8859-1 in its
// Windows form (code page 1252), as older HylaFAX set-ups send it; a byte that code page leaves
// undefined stays the ISO-8859-1 control character it is, which no page prints.
std::string InputText(const std::string& raw) {
  std::string utf8;
  if (FromCodePage(raw, plat::posix::kUtf8CodePage, utf8)) return raw;
  if (FromCodePage(raw, 1252, utf8)) return utf8;
  FromCodePage(raw, 28591, utf8);
  return utf8;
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

bool Narrow(const PageText& text, unsigned cp, std::string& out, std::string& error) {
  if (ToCodePage(text.utf8, cp, out) && out.find('\0') == std::string::npos) {
    return true;
  }
  error = text.what + ": the text holds a character that cannot be printed";
  return false;
}

// `text` in the code page into `out`, for `field`; false, with the reason, when it does not fit.
bool PutField(std::string& out, TextField field, const PageText& text, unsigned cp,
              std::string& error) {
  std::string bytes;
  if (!Narrow(text, cp, bytes, error)) return false;
  if (!FitsField(field, bytes)) {
    error = text.what + ": the text takes " + std::to_string(bytes.size()) +
            " bytes; its field holds at most " + std::to_string(field.width - 1);
    return false;
  }
  out = std::move(bytes);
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
    error = "--labels: " + Quoted(*labels) + " is not QEVA or QEVB";
    return false;
  }
  return true;
}

std::string Value(const std::optional<std::string>& option) {
  return option ? InputText(*option) : std::string();
}

// The first comment line in the job's comment field (at most its width less the NUL, cut at the
// last blank before that when it has one); what does not fit leads the further lines.
void SplitCommentField(std::string& first, std::vector<std::string>& further) {
  constexpr std::size_t kRoom = job::kComment.width - 1;
  if (first.size() <= kRoom) return;
  std::size_t cut = first.substr(0, kRoom + 1).find_last_of(' ');
  if (cut == std::string::npos || cut == 0) cut = kRoom;
  std::string rest = first.substr(cut);
  first.resize(cut);
  rest.erase(0, rest.find_first_not_of(' '));
  further.insert(further.begin(), std::move(rest));
}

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

namespace {

bool MakeJob(const FaxcoverOptions& options, const FaxcoverSettings& settings,
             std::span<const HylafaxPageSize> page_sizes, const plat::SYSTEMTIME& now,
             FaxcoverJob& job, std::string& error) {
  if (!options.to_fax || options.to_fax->empty()) {
    error = "no fax number of the receiver (-n)";
    return false;
  }
  std::size_t max_lines = kMaxCommentLines;
  if (options.max_lines) {
    const auto value = PositiveNumber(*options.max_lines);
    if (!value) {
      error = "-m: " + Quoted(*options.max_lines) + " is not a number above 0";
      return false;
    }
    max_lines = static_cast<std::size_t>(*value);
  }
  int max_length = 0;
  if (options.max_length) {
    const auto value = PositiveNumber(*options.max_length);
    if (!value) {
      error = "-z: " + Quoted(*options.max_length) + " is not a number above 0";
      return false;
    }
    max_length = *value;
  }
  const std::string page_size = options.page_size.value_or("default");
  const HylafaxPageSize* paper = FindHylafaxPageSize(page_sizes, page_size);
  if (paper == nullptr) {
    error = "-s: " + Quoted(page_size) + " is no page size of pagesizes(5)";
    return false;
  }
  const std::optional<std::string>& style_text = options.style ? options.style : settings.style;
  int style = 1;
  if (style_text) {
    const auto value = PositiveNumber(*style_text);
    if (!value || *value > INT16_MAX) {
      error = "--style: " + Quoted(*style_text) + " is not a style number";
      return false;
    }
    style = *value;
  }
  if (!DriverFor(options.labels ? options.labels : settings.labels, job.driver_name, error)) {
    return false;
  }

  std::vector<std::string> comment = CommentLines(Value(options.comments), max_length);
  if (comment.size() > max_lines) comment.resize(max_lines);

  // The receiver's row: the name, with company and location after it when all of it stays in
  // the row's first column; a name too long for the column is cut there and shown whole on the
  // "To:" line, with what else the row has no room for.
  const std::string to = Value(options.to);
  const std::string company = Value(options.to_company);
  const std::string location = Value(options.to_location);
  const std::string voice = Value(options.to_voice);
  const std::string to_details = Joined({company, location}, ", ");
  std::string to_column = to;
  std::vector<std::string> to_line;
  const std::string with_details = to.empty() ? to_details : to + " (" + to_details + ")";
  if (!to_details.empty() && Characters(with_details) <= kReceiverColumnCharacters) {
    to_column = with_details;
  } else {
    if (Characters(to) > kReceiverColumnCharacters) {
      to_column = to.substr(0, PrefixBytes(to, kReceiverColumnCharacters));
      to_line.push_back(to);
    }
    to_line.push_back(to_details);
  }
  if (!voice.empty()) to_line.push_back("voice " + voice);
  const std::string to_text = Joined(to_line, ", ");

  std::vector<PageText> extra;
  for (std::size_t i = 1; i < comment.size(); ++i) extra.push_back({"-c", comment[i]});
  const std::string regarding = Value(options.regarding);
  if (!regarding.empty()) extra.push_back({"-r", "Regarding: " + regarding});
  const std::string pages = Value(options.pages);
  if (!pages.empty()) extra.push_back({"-p", "Pages: " + pages});
  if (!to_text.empty()) extra.push_back({"-t, -x, -l, -v", "To: " + to_text});

  const PageText comment_text{"-c", comment.empty() ? std::string() : comment[0]};
  const std::string date_format = Value(options.date_format);
  const PageText date{"-D", options.date_format ? DateText(date_format, now) : ""};
  if (!date_format.empty() && date.utf8.empty()) {
    error = "-D: " + Quoted(date_format) + " gives no date text (or more than " +
            std::to_string(kMaxDateTextBytes) + " bytes)";
    return false;
  }
  // The option that gives each field of the sender's record.
  struct SenderText {
    const PartyField& target;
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
  const PageText receiver_fax{"-n", Value(options.to_fax)};

  // The page runs in the UTF-8 code page, which holds every text of any script together.
  job.code_page = plat::posix::kUtf8CodePage;
  const unsigned cp = job.code_page;

  JobFields& fields = job.settings;
  fields = JobFields{};
  bool any_sender = false;
  for (const SenderText& s : sender) {
    if (!PutField(fields.sender.*s.target.member, At(job::kSender, s.target.field), s.text, cp,
                  error)) {
      return false;
    }
    any_sender = any_sender || !s.text.utf8.empty();
  }
  std::string comment_field;
  job.extra_lines.clear();
  if (!Narrow(comment_text, cp, comment_field, error)) return false;
  for (const PageText& line : extra) {
    std::string narrow;
    if (!Narrow(line, cp, narrow, error)) return false;
    job.extra_lines.push_back(std::move(narrow));
  }
  SplitCommentField(comment_field, job.extra_lines);
  fields.comment = comment_field;
  if (!Narrow(date, cp, job.date_text, error)) return false;
  job.receiver = PartyFields{};
  const auto& [name, fax] = party::kReceiverRowFields;
  if (!PutField(job.receiver.*name.member, name.field, receiver_name, cp, error) ||
      !PutField(job.receiver.*fax.member, fax.field, receiver_fax, cp, error)) {
    return false;
  }
  job.logo_file = options.logo ? options.logo : settings.logo;
  if (job.logo_file && job.logo_file->empty()) job.logo_file.reset();
  job.template_file = options.template_name;
  fields.paper_width = paper->width;
  fields.paper_length = paper->length;
  fields.orientation = 1;
  fields.style = static_cast<std::int16_t>(style);
  fields.logo_on = job.logo_file ? 1 : 0;
  fields.logo_scale = 100;
  fields.logo_pos_x = 100;
  fields.logo_pos_y = 0;
  fields.comment_on = !comment_field.empty() || !extra.empty() ? 1 : 0;
  fields.sender_on = any_sender ? 1 : 0;
  fields.date_on = 1;
  fields.receivers_on = 1;
  fields.page_per_receiver = 0;
  fields.receiver_count = 1;
  fields.y_resolution = kFaxcoverYResolution;
  fields.paper_size = paper->paper_code;
  return true;
}

}  // namespace

bool MakeFaxcoverJob(const FaxcoverOptions& options, const FaxcoverSettings& settings,
                     std::span<const HylafaxPageSize> page_sizes, const plat::SYSTEMTIME& now,
                     FaxcoverJob& job, std::string& error) {
  try {
    return MakeJob(options, settings, page_sizes, now, job, error);
  } catch (const std::bad_alloc&) {
    job = FaxcoverJob{};
    error = std::string(kOutOfMemory);
    return false;
  }
}

}  // namespace mc::tools
