// What makecover-faxcover prints, made from faxcover's options and our settings: the job
// settings record and the one receiver's record, the extra lines under the comment and the date
// text, all in one code page, and which template, logo and label library go with them.
//
// Every option's text is UTF-8, or else ISO-8859-1 (read as code page 1252), as faxcover passes
// bytes through.
//
// The sender block gets from (name), from-company, from-location (the department line),
// from-voice (phone), from-fax and from-mail. The receiver's row gets to and to-fax-number, with
// to-company and to-location after the name as "to (company, location)" when that stays within
// 16 characters, what the row's first column holds before its second on any page; a longer name
// is cut there. The comment area holds, one line each and in this order, "Regarding: ...", the
// pages to follow ("Pages to follow: ...", -p as sendfax counts it: the pages after the cover),
// "To: ..." with the receiver's name when the row cut it, company and location when they did not
// fit its row, and its voice number, then the comment's lines (split at "\n", LF, CR and CRLF);
// so a comment longer than the page cuts only itself. These labels are in the user's language
// (settings.language). The first line is the job's comment field (cut at a character, the rest
// going on in the next line); the renderer wraps the lines to the page and ends a text the page
// cannot hold with "...". In every value a tab or line end prints as a blank and other control
// characters are left out.
//
// The page's code page is UTF-8 (65001), as Windows gives it to a program that asks for it: every
// text of any script, the labels among them, is one page; the font mapper finds a face for each
// script the texts hold.
#ifndef MAKECOVER_TOOLS_FAXCOVER_JOB_H_
#define MAKECOVER_TOOLS_FAXCOVER_JOB_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "store/job_settings.h"
#include "store/party_record.h"
#include "store/record_encoder.h"
#include "tools/makecover-faxcover/faxcover_options.h"
#include "tools/makecover-faxcover/faxcover_settings.h"
#include "tools/makecover-faxcover/hylafax_page_size.h"

namespace mc::tools {

constexpr std::int16_t kFaxcoverYResolution = 200;

struct FaxcoverJob {
  unsigned code_page = 65001;
  JobFields settings;    // the job settings record (store/record_encoder.h), texts in code_page
  PartyFields receiver;  // the one receiver's record
  std::vector<std::string> extra_lines;      // narrow, in code_page
  std::string date_text;                     // narrow; empty: the locale's date and time
  std::string driver_name;                   // chooses the label library
  std::optional<std::string> template_file;  // a layout template of ours; none: the shipped one
  std::optional<std::string> logo_file;
  std::vector<std::string> warnings;  // one line each, naming the option: a value that was cut
  // The labels' language (settings.language when it is one of the label libraries', else "en").
  std::string label_language = "en";
};

// The reason MakeFaxcoverJob gives when memory ran out (a conversion to a code page among the
// work), which says nothing about the input.
inline constexpr std::string_view kOutOfMemory = "out of memory";

// The job; false, with a one-line reason in `error`, for a value that is missing or malformed,
// a page size beyond the printer's, or texts no code page holds together, or with kOutOfMemory.
// A value longer than its field is cut there at a character, with "…" (or "..." where the code
// page has none), and a line in `job.warnings`. -s (else "default") is looked up in
// `page_sizes`; `now` is the local time for -D.
bool MakeFaxcoverJob(const FaxcoverOptions& options, const FaxcoverSettings& settings,
                     std::span<const HylafaxPageSize> page_sizes, const plat::SYSTEMTIME& now,
                     FaxcoverJob& job, std::string& error);

// The first `characters` characters of `utf8` and "…" after them (or "..." where code page
// `cp` has no "…").
std::string CutToCharacters(std::string_view utf8, std::size_t characters, unsigned cp);

// An option's value as the page shows it, UTF-8 (an ISO-8859-1 value read as code page 1252; a
// tab or line end a blank, other control characters left out).
std::string OptionValue(const std::optional<std::string>& option);

// The comment option's value as the page shows it (CommentText of its UTF-8 text).
std::string CommentValue(const std::optional<std::string>& option);

// The date text of a strftime format at `now` (the time record completed by mktime).
std::string FaxcoverDateText(const std::string& format, const plat::SYSTEMTIME& now);

// A comment as the page shows it (UTF-8): CR and CRLF become line breaks, a tab a blank, and
// every other control character is left out.
std::string CommentText(std::string_view utf8);

// The lines of a faxcover comment: split at a line break or the two characters "\n", each line
// longer than `max_length` characters (when above 0) wrapped at blanks, or hard where it has none.
std::vector<std::string> CommentLines(const std::string& comments, int max_length);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_JOB_H_
