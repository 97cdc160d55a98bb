#include "tools/makecover-faxcover/faxcover_job.h"

#include <charconv>
#include <ctime>
#include <new>
#include <span>
#include <string_view>

#include "platform/posix/kernel32/code_page.h"
#include "platform/posix/winspool/printer_settings.h"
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
// What strftime may write before the date text is cut to kMaxDateTextBytes.
constexpr std::size_t kDateBufferBytes = 65536;
// Comment lines kept when -m sets no number: more than any page holds, which then ends the text
// it has no room for with "...".
constexpr std::size_t kMaxCommentLines = 200;

std::string Millimetres(std::int32_t tenths) {
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "");
}

// The abbreviations of `sizes`, for the message of a size it does not know.
std::string KnownPageSizes(std::span<const HylafaxPageSize> sizes) {
  std::string known;
  for (const HylafaxPageSize& size : sizes) {
    const std::string& shown = size.abbreviation.empty() ? size.name : size.abbreviation;
    if (known.find(shown) != std::string::npos) continue;
    if (!known.empty()) known += ", ";
    known += shown;
  }
  return known.empty() ? "none" : known;
}

// The labels of the lines the front end adds under the comment, in each language of the label
// libraries. The page count is of the pages that follow the cover page, as sendfax counts them
// for -p.
struct ExtraLabels {
  std::string_view language;
  std::string regarding;
  std::string pages;
  std::string to;
  std::string voice;
  std::string letters;  // letters of the language's labels (of the label library too)
};
const ExtraLabels kExtraLabels[] = {
    {"en", "Regarding: ", "Pages to follow: ", "To: ", "voice ", ""},
    {"de", "Betreff: ", "Folgende Seiten: ", "An: ", "Tel. ", "äöüß"},
    {"fr", "Objet : ", "Pages suivantes : ", "À : ", "tél. ", "éèàçÀ"},
    {"es", "Asunto: ", "Páginas siguientes: ", "Para: ", "tel. ", "áéíóúñ"},
    {"ja", "件名: ", "後続ページ数: ", "宛先: ", "電話 ", "件名後続宛先電話氏名会社"},
};

const ExtraLabels& ExtraLabelsOf(std::string_view language) {
  for (const ExtraLabels& labels : kExtraLabels) {
    if (labels.language == language) return labels;
  }
  return kExtraLabels[0];
}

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

// The longest start of `utf8` (whole characters, "…" after it, or "..." where the code page
// has no "…") whose text in code page `cp` takes at most `room` bytes; `utf8` itself when it fits.
// Every character of `utf8` is one of `cp` (the caller chose the code page for it). The cut is at
// a character of UTF-8, so it is one of every code page's characters too.
std::string CutToBytes(const std::string& utf8, unsigned cp, std::size_t room, bool& cut) {
  std::string narrow;
  cut = false;
  if (ToCodePage(utf8, cp, narrow) && narrow.size() <= room) return utf8;
  cut = true;
  std::string ellipsis = "\u2026";
  if (!ToCodePage(ellipsis, cp, narrow)) ellipsis = "...";
  // The bytes a start of `characters` characters takes with the ellipsis: grows with the count.
  const auto fits = [&](std::size_t characters) {
    const std::string start = utf8.substr(0, PrefixBytes(utf8, characters)) + ellipsis;
    return ToCodePage(start, cp, narrow) && narrow.size() <= room;
  };
  std::size_t low = 0;  // fits (or nothing does)
  std::size_t high = Characters(utf8);
  while (low + 1 < high) {
    const std::size_t mid = low + (high - low) / 2;
    (fits(mid) ? low : high) = mid;
  }
  if (!fits(low)) return std::string();
  return utf8.substr(0, PrefixBytes(utf8, low)) + ellipsis;
}

// `text` in the code page into `out`, for `field`; a text longer than the field is cut to it,
// with one warning naming the option. False, with the reason, when it cannot be printed.
bool PutField(std::string& out, TextField field, const PageText& text, unsigned cp,
              std::vector<std::string>& warnings, std::string& error) {
  bool cut = false;
  const PageText fitted{text.what, CutToBytes(text.utf8, cp, field.width - 1, cut)};
  std::string bytes;
  if (!Narrow(fitted, cp, bytes, error)) return false;
  if (cut) {
    warnings.push_back(text.what + ": the text is cut to " + std::to_string(bytes.size()) +
                       " bytes, what its field holds (" + std::to_string(field.width - 1) + ")");
  }
  out = std::move(bytes);
  return true;
}

// The time record of `now`, completed by the C library: mktime fills in the day of the year, the
// day of the week, daylight saving time and the zone (%j, %U, %V, %u, %z, %Z and the rest).
std::tm TimeRecord(const plat::SYSTEMTIME& now) {
  std::tm tm{};
  tm.tm_year = now.wYear - 1900;
  tm.tm_mon = now.wMonth - 1;
  tm.tm_mday = now.wDay;
  tm.tm_hour = now.wHour;
  tm.tm_min = now.wMinute;
  tm.tm_sec = now.wSecond;
  tm.tm_isdst = -1;
  std::tm normalised = tm;
  if (std::mktime(&normalised) == static_cast<std::time_t>(-1)) {
    // A time the host cannot hold: the fields that need no zone, from the UTC calendar.
    normalised = tm;
    normalised.tm_isdst = 0;
    const std::time_t t = ::timegm(&normalised);
    if (t != static_cast<std::time_t>(-1)) ::gmtime_r(&t, &normalised);
  }
  return normalised;
}

// The date text of `format` (less than kDateBufferBytes; empty when strftime gives nothing).
std::string DateText(const std::string& format, const plat::SYSTEMTIME& now) {
  const std::tm tm = TimeRecord(now);
  // strftime gives 0 both for no text and for too little room: a larger buffer, then the next.
  for (std::size_t room = 256; room <= kDateBufferBytes; room *= 16) {
    std::string text(room, '\0');
    const std::size_t length = std::strftime(text.data(), text.size(), format.c_str(), &tm);
    if (length > 0) {
      text.resize(length);
      return text;
    }
  }
  return std::string();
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

// A value as the page shows it: a tab becomes a blank, a line end (CR, LF, CRLF) a blank, and
// every other control character (C0, DEL, C1) is left out.
std::string PrintableText(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte == '\t' || byte == '\n' || byte == '\r') {
      if (byte != '\r' || i + 1 == utf8.size() || utf8[i + 1] != '\n') out += ' ';
    } else if (byte < 0x20 || byte == 0x7F) {
      continue;
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      ++i;  // a C1 control character
    } else {
      out += utf8[i];
    }
  }
  return out;
}

// An option's value as the page shows it (PrintableText of its UTF-8 text).
std::string Value(const std::optional<std::string>& option) {
  return option ? PrintableText(InputText(*option)) : std::string();
}

// The first comment line (UTF-8) in the job's comment field (at most its width less the NUL in
// code page `cp`, cut at the last blank before that when it has one, else at a character); what
// does not fit leads the further lines.
void SplitCommentField(std::string& first, std::vector<PageText>& further, unsigned cp) {
  constexpr std::size_t kRoom = job::kComment.width - 1;
  std::string narrow;
  const auto fits = [&](std::string_view text) {
    return ToCodePage(text, cp, narrow) && narrow.size() <= kRoom;
  };
  if (fits(first)) return;
  std::size_t low = 0;
  std::size_t high = Characters(first);
  while (low + 1 < high) {
    const std::size_t mid = low + (high - low) / 2;
    (fits(std::string_view(first).substr(0, PrefixBytes(first, mid))) ? low : high) = mid;
  }
  std::size_t cut = PrefixBytes(first, low);
  const std::size_t blank = first.substr(0, cut + 1).find_last_of(' ');
  if (blank != std::string::npos && blank > 0) cut = blank;
  std::string rest = first.substr(cut);
  first.resize(cut);
  rest.erase(0, rest.find_first_not_of(' '));
  further.insert(further.begin(), PageText{"-c", std::move(rest)});
}

}  // namespace

std::string OptionValue(const std::optional<std::string>& option) { return Value(option); }

std::string CommentValue(const std::optional<std::string>& option) {
  return option ? CommentText(InputText(*option)) : std::string();
}

std::string FaxcoverDateText(const std::string& format, const plat::SYSTEMTIME& now) {
  return PrintableText(DateText(format, now));
}

std::string CutToCharacters(std::string_view utf8, std::size_t characters, unsigned cp) {
  std::string ellipsis = "\u2026";
  std::string narrow;
  if (!ToCodePage(ellipsis, cp, narrow)) ellipsis = "...";
  return std::string(utf8.substr(0, PrefixBytes(utf8, characters))) + ellipsis;
}

std::string CommentText(std::string_view utf8) {
  std::string out;
  while (true) {
    const std::size_t end = utf8.find_first_of("\r\n");
    out += PrintableText(utf8.substr(0, end));
    if (end == std::string_view::npos) break;
    out += '\n';
    const bool crlf = utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n';
    utf8.remove_prefix(end + (crlf ? 2 : 1));
  }
  return out;
}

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
    error = "-s: " + Quoted(page_size) +
            " is no page size of pagesizes(5); known: " + KnownPageSizes(page_sizes);
    return false;
  }
  if (!plat::posix::UsablePaperDimension(paper->width) ||
      !plat::posix::UsablePaperDimension(paper->length)) {
    error = "-s: " + Quoted(page_size) + " (" + paper->name + ", " + Millimetres(paper->width) +
            " x " + Millimetres(paper->length) + " mm) is beyond the pages the printer draws (" +
            Millimetres(plat::posix::kMinCustomPaper) + " to " +
            Millimetres(plat::posix::kMaxCustomPaper) + " mm a side)";
    return false;
  }
  const std::optional<std::string>& style_text = options.style ? options.style : settings.style;
  int style = 1;
  if (style_text) {
    const auto value = PositiveNumber(*style_text);
    if (!value || *value > INT16_MAX) {
      error = (options.style ? std::string("--style") : settings.file + ": Style") + ": " +
              Quoted(*style_text) + " is not a style number";
      return false;
    }
    style = *value;
  }
  if (!DriverFor(options.labels ? options.labels : settings.labels, job.driver_name, error)) {
    if (!options.labels) error = settings.file + ": Labels" + error.substr(error.find(':'));
    return false;
  }

  std::vector<std::string> comment = CommentLines(
      options.comments ? CommentText(InputText(*options.comments)) : std::string(), max_length);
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
  // The lines of the comment area: "Regarding", the pages to follow and the "To:" line first, so
  // that a comment longer than the page cuts only itself; the first in the comment field.
  const std::string regarding = Value(options.regarding);
  const std::string pages = Value(options.pages);
  std::vector<PageText> extra;
  PageText comment_text{"-c", std::string()};
  const auto comment_area = [&](const ExtraLabels& labels) {
    std::vector<std::string> to_parts = to_line;
    if (!voice.empty()) to_parts.push_back(labels.voice + voice);
    const std::string to_text = Joined(to_parts, ", ");
    extra.clear();
    if (!regarding.empty()) extra.push_back({"-r", labels.regarding + regarding});
    if (!pages.empty()) extra.push_back({"-p", labels.pages + pages});
    if (!to_text.empty()) extra.push_back({"-t, -x, -l, -v", labels.to + to_text});
    for (const std::string& line : comment) extra.push_back({"-c", line});
    while (!extra.empty() && extra.back().utf8.empty() && extra.back().what == "-c") {
      extra.pop_back();
    }
    comment_text = PageText{"-c", std::string()};
    if (!extra.empty()) {
      comment_text = std::move(extra.front());
      extra.erase(extra.begin());
    }
  };
  const std::string date_format = Value(options.date_format);
  const PageText date{"-D", options.date_format ? PrintableText(DateText(date_format, now)) : ""};
  if (!date_format.empty() && date.utf8.empty()) {
    error = "-D: " + Quoted(date_format) + " gives no date text (or more than " +
            std::to_string(kDateBufferBytes) + " bytes)";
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

  // The page runs in the UTF-8 code page, which holds every text of any script together, the
  // labels of the user's language among them.
  const ExtraLabels& labels = ExtraLabelsOf(settings.language);
  comment_area(labels);
  job.label_language = labels.language;
  job.code_page = plat::posix::kUtf8CodePage;
  const unsigned cp = job.code_page;

  JobFields& fields = job.settings;
  fields = JobFields{};
  bool any_sender = false;
  for (const SenderText& s : sender) {
    if (!PutField(fields.sender.*s.target.member, At(job::kSender, s.target.field), s.text, cp,
                  job.warnings, error)) {
      return false;
    }
    any_sender = any_sender || !s.text.utf8.empty();
  }
  SplitCommentField(comment_text.utf8, extra, cp);
  std::string comment_field;
  job.extra_lines.clear();
  if (!Narrow(comment_text, cp, comment_field, error)) return false;
  for (const PageText& line : extra) {
    std::string narrow;
    if (!Narrow(line, cp, narrow, error)) return false;
    job.extra_lines.push_back(std::move(narrow));
  }
  fields.comment = comment_field;
  bool date_cut = false;
  const PageText date_fitted{"-D", CutToBytes(date.utf8, cp, kMaxDateTextBytes, date_cut)};
  if (!Narrow(date_fitted, cp, job.date_text, error)) return false;
  if (date_cut) {
    job.warnings.push_back("-D: the date text is cut to " + std::to_string(job.date_text.size()) +
                           " bytes (at most " + std::to_string(kMaxDateTextBytes) + ")");
  }
  job.receiver = PartyFields{};
  const auto& [name, fax] = party::kReceiverRowFields;
  if (!PutField(job.receiver.*name.member, name.field, receiver_name, cp, job.warnings, error) ||
      !PutField(job.receiver.*fax.member, fax.field, receiver_fax, cp, job.warnings, error)) {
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
