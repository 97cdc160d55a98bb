/*
 * Decides whether a template is a site's own and builds the document that runs it. SitePostScript
 * opens a dictionary, has Define write each value into it as an escaped literal, adds the page
 * size and the wrapping procedure, and only then appends the template, which can therefore use
 * every name from its first line. The warnings list is shared by all the definitions, so one
 * option is reported once however many of its characters are lost.
 */
#include "tools/makecover-faxcover/site_template.h"

#include "platform/posix/kernel32/code_page.h"
#include "tools/makecover-faxcover/faxcover_job.h"

namespace mc::tools {
namespace {

constexpr unsigned kLatin1 = 28591;

// The procedure a template may call to wrap a long string to a width with the current font.
constexpr char kBreakIntoLines[] = R"(/BreakIntoLines {
  /mc-text exch def /mc-y exch def /mc-x exch def /mc-lh exch def /mc-lw exch def
  /mc-line () def
  {
    mc-text ( ) search {
      /mc-word exch def pop /mc-text exch def
    } {
      /mc-word exch def /mc-text () def
    } ifelse
    /mc-try mc-line length 0 eq { mc-word } {
      mc-line length mc-word length add 1 add string
      dup 0 mc-line putinterval dup mc-line length ( ) putinterval
      dup mc-line length 1 add mc-word putinterval
    } ifelse def
    mc-try stringwidth pop mc-lw gt mc-line length 0 gt and {
      mc-x mc-y moveto mc-line show /mc-y mc-y mc-lh sub def /mc-line mc-word def
    } { /mc-line mc-try def } ifelse
    mc-text length 0 eq { exit } if
  } loop
  mc-line length 0 gt { mc-x mc-y moveto mc-line show } if
} bind def
)";

// Appends "/name (value) def". A null `what` keeps a lossy value silent, for values cut from a
// text whose own definition has already given the warning.
void Define(std::string& out, std::string_view name, std::string_view value, const char* what,
            std::vector<std::string>& warnings) {
  bool lossy = false;
  out += '/';
  out.append(name);
  out += ' ';
  out += PostScriptString(value, lossy);
  out += " def\n";
  if (lossy && what != nullptr) {
    const std::string warning =
        std::string(what) + ": the template is Latin-1; characters it lacks print as \"?\"";
    // The list is the caller's and may already hold this text, so it is searched before adding.
    for (const std::string& w : warnings) {
      if (w == warning) return;
    }
    warnings.push_back(warning);
  }
}

}  // namespace

bool IsSitePostScriptTemplate(std::string_view bytes) {
  if (!bytes.starts_with("%!")) return false;
  // Both marks must be there: a template with only one of them counts as the site's own.
  const bool stock =
      bytes.find("HylaFAX Facsimile Software") != std::string_view::npos &&
      bytes.find("%%CreationDate: 11:05 AM January  4, 1993") != std::string_view::npos;
  if (!stock) return true;
  // Debian's letterhead lines, "/orig-lineN (text) def": a site that filled one keeps it.
  // Only a definition counts: the name, its number, blanks, then the string.
  for (std::size_t at = bytes.find("/orig-line"); at != std::string_view::npos;
       at = bytes.find("/orig-line", at + 1)) {
    // Skips the line's number and the blanks after it, so that "/orig-line1 (Main Street) def" is
    // at "(" here, while a mere use of the name is not.
    std::size_t i = at + std::string_view("/orig-line").size();
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
    // An empty "()" is a line left unfilled, and the search goes on to the next one. The bound on
    // i + 1 keeps a file that ends at "(" from being read past its end.
    if (i + 1 < bytes.size() && bytes[i] == '(' && bytes[i + 1] != ')') return true;
  }
  return false;
}

std::string PostScriptString(std::string_view text, bool& lossy) {
  std::string out = "(";
  // Set afresh on each call: the flag tells of this text only and does not add up over several.
  lossy = false;
  // Character by character, so that one Latin-1 lacks is one "?".
  for (std::size_t i = 0; i < text.size();) {
    // The lead byte gives the length of the character's UTF-8 sequence; a stray continuation byte
    // counts as one. For a sequence cut off at the end, substr takes what is left and i passes the
    // end, which stops the loop.
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    std::string latin1;
    unsigned char byte = '?';
    // Anything but exactly one byte back counts as lost. The euro sign, three bytes in UTF-8, thus
    // gives one "?" and not three.
    if (plat::posix::Utf8ToCodePage(text.substr(i, length), kLatin1, latin1) &&
        latin1.size() == 1) {
      byte = static_cast<unsigned char>(latin1[0]);
    } else {
      lossy = true;
    }
    i += length;
    // A bare parenthesis could end the literal early or leave it open, and a bare backslash would
    // start an escape.
    if (byte == '(' || byte == ')' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Three octal digits, always: 0xE9 gives 3, 5 and 1, so "\351". With fewer, a digit that
      // follows in the text would be read as part of the escape.
      const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                            static_cast<char>('0' + ((byte >> 3) & 7)),
                            static_cast<char>('0' + (byte & 7)), '\0'};
      out += octal;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out + ")";
}

std::string SitePostScript(const SiteValues& v, std::string_view template_bytes,
                           std::vector<std::string>& warnings) {
  std::string out =
      "%!PS-Adobe-3.0\n%%Creator: makecover-faxcover\n%%Pages: 1\n%%EndComments\n"
      "100 dict begin\n";
  // The values are references into `v`, so the table copies no text; `what` is the option a
  // warning names.
  const struct {
    const char* name;
    const std::string& value;
    const char* what;
  } texts[] = {
      {"to", v.to, "-t"},
      {"to-company", v.to_company, "-x"},
      {"to-location", v.to_location, "-l"},
      {"to-voice-number", v.to_voice, "-v"},
      {"to-fax-number", v.to_fax, "-n"},
      {"from", v.from, "-f"},
      {"from-company", v.from_company, "-X"},
      {"from-location", v.from_location, "-L"},
      {"from-voice-number", v.from_voice, "-V"},
      {"from-fax-number", v.from_fax, "-N"},
      {"from-mail-address", v.from_mail, "-M"},
      {"regarding", v.regarding, "-r"},
      {"todays-date", v.date, "-D"},
      {"page-count", v.page_count, "-p"},
  };
  for (const auto& t : texts) Define(out, t.name, t.value, t.what, warnings);
  // The comment whole (its line breaks as blanks), its wrapped lines and its own lines.
  std::string unbroken;
  // A length of 0 splits at line breaks only, so "a", "b" on two lines become "a b".
  for (const std::string& line : CommentLines(v.comments, 0)) {
    unbroken += (unbroken.empty() ? "" : " ") + line;
  }
  Define(out, "comments", unbroken, "-c", warnings);
  const std::vector<std::string> wrapped = CommentLines(v.comments, v.max_length);
  // All max_lines names are defined, the ones past the text as empty strings, so that a template
  // may show each without testing for it. Wrapped lines beyond max_lines get no name of their own.
  for (int i = 0; i < v.max_lines; ++i) {
    const auto index = static_cast<std::size_t>(i);
    Define(out, "comments" + std::to_string(i + 1), index < wrapped.size() ? wrapped[index] : "",
           nullptr, warnings);
  }
  // Here there are just as many names as lines. PostScript names are case-sensitive, so Comment1
  // and comments1 stay apart.
  const std::vector<std::string> own = CommentLines(v.comments, 0);
  for (std::size_t i = 0; i < own.size(); ++i) {
    Define(out, "Comment" + std::to_string(i + 1), own[i], nullptr, warnings);
  }
  out += "/pageWidth " + std::to_string(v.page_width_mm) + " def\n";
  out += "/pageLength " + std::to_string(v.page_length_mm) + " def\n";
  out += kBreakIntoLines;
  out += template_bytes;
  // Without the line break, a template whose last line is a comment would swallow the "end" that
  // closes the dictionary.
  if (!out.ends_with("\n")) out += "\n";
  out += "end\n";
  return out;
}

}  // namespace mc::tools
