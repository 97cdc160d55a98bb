// The command line of makecover-faxcover: faxcover's options as HylaFAX's sendfax passes them
// (each a letter and a value, "-f Alice" or "-fAlice"), and our own long options ("--style 3" or
// "--style=3"). An option given twice keeps its last value. The parser only splits the line; the
// values are checked where they are used.
#ifndef MAKECOVER_TOOLS_FAXCOVER_OPTIONS_H_
#define MAKECOVER_TOOLS_FAXCOVER_OPTIONS_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mc::tools {

struct FaxcoverOptions {
  std::optional<std::string> template_name;  // -C (else $FAXCOVER)
  std::optional<std::string> date_format;    // -D, a strftime format
  std::optional<std::string> comments;       // -c, lines split at "\n"
  std::optional<std::string> from;           // -f
  std::optional<std::string> to_location;    // -l
  std::optional<std::string> to_fax;         // -n
  std::optional<std::string> regarding;      // -r
  std::optional<std::string> page_size;      // -s, a pagesizes(5) name or abbreviation
  std::optional<std::string> to;             // -t
  std::optional<std::string> to_voice;       // -v
  std::optional<std::string> to_company;     // -x
  std::optional<std::string> from_location;  // -L
  std::optional<std::string> from_fax;       // -N
  std::optional<std::string> from_voice;     // -V
  std::optional<std::string> from_company;   // -X
  std::optional<std::string> pages;          // -p
  std::optional<std::string> from_mail;      // -M
  std::optional<std::string> max_lines;      // -m, comment lines kept
  std::optional<std::string> max_length;     // -z, characters of a comment line before it wraps
  std::optional<std::string> output;         // -o, the page's file ("-" or none: standard output)
  std::optional<std::string> format;         // --format: ps, pdf, tiff-g3, tiff-g4, png or g3
  std::optional<std::string> resolution;     // --resolution: fine or standard (fax formats)
  std::optional<std::string> style;          // --style
  std::optional<std::string> logo;           // --logo
  std::optional<std::string> labels;         // --labels
  bool help = false;                         // --help, -h
  bool version = false;                      // --version
};

// Splits `args` (the arguments after the program's name). False, with a one-line reason in
// `error`, for an unknown option, an option without its value, or an argument that is no option.
bool ParseFaxcoverOptions(std::span<const std::string_view> args, FaxcoverOptions& options,
                          std::string& error);

// The text of --help.
std::string_view FaxcoverUsage();

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_OPTIONS_H_
