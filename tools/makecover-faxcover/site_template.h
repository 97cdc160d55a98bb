// A site's own PostScript cover template (faxcover's -C), drawn as faxcover(1) draws it: a
// dictionary of the page's values as PostScript strings (to, to-company, to-location,
// to-voice-number, to-fax-number, from, from-company, from-location, from-voice-number,
// from-fax-number, from-mail-address, regarding, comments and its lines commentsN (wrapped at
// -z characters, default 35; -m lines, default 20) and CommentN (split only at line breaks),
// todays-date, page-count, pageWidth and pageLength in millimetres), a BreakIntoLines procedure
// (width height x y string BreakIntoLines: the string wrapped at blanks to the width with the
// current font, one line every `height` downwards from y), then the template itself, and a
// closing "end".
//
// The template is Latin-1, as PostScript's standard fonts are: each value is written in
// ISO-8859-1, every byte outside printable ASCII as an octal escape; a character that Latin-1
// does not have becomes "?", and one warning names its option.
//
// HylaFAX's stock faxcover.ps (its copyright line and 1993 creation date, with Debian's
// /orig-lineN letterhead lines left empty) is not a site's template: it gives our own page.
#ifndef MAKECOVER_TOOLS_FAXCOVER_SITE_TEMPLATE_H_
#define MAKECOVER_TOOLS_FAXCOVER_SITE_TEMPLATE_H_

#include <string>
#include <string_view>
#include <vector>

#include "tools/makecover-faxcover/faxcover_options.h"

namespace mc::tools {

// Whether `bytes` are a PostScript template that is a site's own (not HylaFAX's stock one).
bool IsSitePostScriptTemplate(std::string_view bytes);

// `text` (UTF-8) as a PostScript string literal "(...)" in ISO-8859-1; `lossy` is set when a
// character had to become "?".
std::string PostScriptString(std::string_view text, bool& lossy);

// The values a site template is given, UTF-8.
struct SiteValues {
  std::string to, to_company, to_location, to_voice, to_fax;
  std::string from, from_company, from_location, from_voice, from_fax, from_mail;
  std::string regarding, comments, date, page_count;
  int max_lines = 20;
  int max_length = 35;
  int page_width_mm = 0;
  int page_length_mm = 0;
};

// The PostScript document: the dictionary, the template, "end". A warning for each option with
// a character that Latin-1 lacks goes to `warnings`.
std::string SitePostScript(const SiteValues& values, std::string_view template_bytes,
                           std::vector<std::string>& warnings);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_SITE_TEMPLATE_H_
