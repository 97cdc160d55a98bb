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
// is cut there. The page's other values go below the comment line, one line each: the comment's
// further lines (after "\n"), "Regarding: ...", "Pages: ..." and "To: ..." with the receiver's
// name when the row cut it, company and location when they did not fit its row, and its voice
// number. The renderer wraps these lines and the comment to the page and ends a text the page
// cannot hold with "..."; a first comment line longer than the job's comment field goes on in the
// further lines.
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
};

// The reason MakeFaxcoverJob gives when memory ran out (a conversion to a code page among the
// work), which says nothing about the input.
inline constexpr std::string_view kOutOfMemory = "out of memory";

// The job; false, with a one-line reason in `error`, for a value that is missing, malformed or
// does not fit its field or any of the code pages, or with kOutOfMemory. -s (else "default") is
// looked up in `page_sizes`; `now` is the local time for -D.
bool MakeFaxcoverJob(const FaxcoverOptions& options, const FaxcoverSettings& settings,
                     std::span<const HylafaxPageSize> page_sizes, const plat::SYSTEMTIME& now,
                     FaxcoverJob& job, std::string& error);

// The lines of a faxcover comment: split at a line break or the two characters "\n", each line
// longer than `max_length` characters (when above 0) wrapped at blanks, or hard where it has none.
std::vector<std::string> CommentLines(const std::string& comments, int max_length);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_JOB_H_
