#include "tools/makecover-faxcover/faxcover_options.h"

#include <algorithm>

#include "tools/makecover-faxcover/message_text.h"

namespace mc::tools {
namespace {

using Field = std::optional<std::string> FaxcoverOptions::*;

struct ShortOption {
  char letter;
  Field field;
};
constexpr ShortOption kShortOptions[] = {
    {'C', &FaxcoverOptions::template_name},
    {'D', &FaxcoverOptions::date_format},
    {'c', &FaxcoverOptions::comments},
    {'f', &FaxcoverOptions::from},
    {'l', &FaxcoverOptions::to_location},
    {'n', &FaxcoverOptions::to_fax},
    {'r', &FaxcoverOptions::regarding},
    {'s', &FaxcoverOptions::page_size},
    {'t', &FaxcoverOptions::to},
    {'v', &FaxcoverOptions::to_voice},
    {'x', &FaxcoverOptions::to_company},
    {'L', &FaxcoverOptions::from_location},
    {'N', &FaxcoverOptions::from_fax},
    {'V', &FaxcoverOptions::from_voice},
    {'X', &FaxcoverOptions::from_company},
    {'p', &FaxcoverOptions::pages},
    {'M', &FaxcoverOptions::from_mail},
    {'m', &FaxcoverOptions::max_lines},
    {'z', &FaxcoverOptions::max_length},
    {'o', &FaxcoverOptions::output},
};

struct LongOption {
  std::string_view name;
  Field field;
};
constexpr LongOption kLongOptions[] = {
    {"format", &FaxcoverOptions::format}, {"resolution", &FaxcoverOptions::resolution},
    {"style", &FaxcoverOptions::style},   {"logo", &FaxcoverOptions::logo},
    {"labels", &FaxcoverOptions::labels},
};

Field FindShort(char letter) {
  for (const ShortOption& o : kShortOptions) {
    if (o.letter == letter) return o.field;
  }
  return nullptr;
}

Field FindLong(std::string_view name) {
  for (const LongOption& o : kLongOptions) {
    if (o.name == name) return o.field;
  }
  return nullptr;
}

}  // namespace

bool ParseFaxcoverOptions(std::span<const std::string_view> args, FaxcoverOptions& options,
                          std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") {
      // The end of the options: faxcover takes no operands, so anything after it is refused.
      if (i + 1 < args.size()) {
        error = "unexpected argument " + Quoted(args[i + 1]) + " after \"--\" (no operands)";
        return false;
      }
      break;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg.size() > 2 && arg.starts_with("--")) {
      const std::string_view body = arg.substr(2);
      const std::size_t eq = body.find('=');
      const Field field = FindLong(body.substr(0, eq));
      if (field == nullptr) {
        error = "unknown option " + Quoted(arg.substr(0, 2 + std::min(eq, body.size())));
        return false;
      }
      if (eq != std::string_view::npos) {
        options.*field = std::string(body.substr(eq + 1));
      } else if (i + 1 < args.size()) {
        options.*field = std::string(args[++i]);
      } else {
        error = "option " + Quoted(arg) + " needs a value";
        return false;
      }
      continue;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      error = "unexpected argument " + Quoted(arg) + " (every value follows its option)";
      return false;
    }
    const Field field = FindShort(arg[1]);
    if (field == nullptr) {
      error = "unknown option " + Quoted(arg.substr(0, 2));
      return false;
    }
    if (arg.size() > 2) {
      options.*field = std::string(arg.substr(2));
    } else if (i + 1 < args.size()) {
      options.*field = std::string(args[++i]);
    } else {
      error = "option -" + std::string(1, arg[1]) + " needs a value";
      return false;
    }
  }
  return true;
}

std::string_view FaxcoverUsage() {
  return R"(Usage: makecover-faxcover [options] -n to-fax-number
Writes one fax cover page, as PostScript on standard output unless told otherwise (a CoverCmd
for HylaFAX's sendfax).

faxcover's options:
  -t to            -x to-company     -l to-location    -v to-voice     -n to-fax-number
  -f from          -X from-company   -L from-location  -V from-voice   -N from-fax
  -M from-mail     -r regarding      -p pages          -c comments (lines split at "\n")
  -m maxlines      -z maxlen         -s pagesize (pagesizes(5) name or abbreviation)
  -D dateformat (strftime)           -C template (ours, or a site's PostScript one as faxcover
                                     draws it; HylaFAX's stock faxcover.ps gives ours)
  -s and a relative -C are looked up in HylaFAX's folders: $MAKECOVER_HYLAFAX_LIBRARY
  (folders separated by ':'), else /etc/hylafax and /usr/share/hylafax
Our own:
  -o FILE          write the page to FILE instead of standard output (- is standard output)
  --format F       ps (the default), pdf, tiff-g3 (TIFF Class F), tiff-g4, png or g3 (raw G3)
  --resolution R   fine (196 lines per inch, the default) or standard (98), for tiff-g3 and g3
  --mgetty         mgetty's cover program (as make.coverpg): pages station-id name phone to
                   date time, -m memo-file; raw G3 on standard output, standard when $normal_res
  --style N        layout style of the template (1 to 9 in the shipped one)
  --logo FILE      a PNG, JPEG or BMP logo, fitted to the page's free area
  --labels QEVA|QEVB  the label library
  --help           this text
  --version        the program's name and version
Settings: $XDG_CONFIG_HOME/makecover/faxcover.ini, else /etc/makecover/faxcover.ini
(Style=, Logo=, Labels=). Exit 2 on bad input, with one line on standard error; errors and
warnings also go to syslog (user, makecover-faxcover). "--" ends the options.
)";
}

}  // namespace mc::tools
