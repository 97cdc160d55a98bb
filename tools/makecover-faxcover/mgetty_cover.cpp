/*
 * Translates the arguments of an mgetty cover call into the options faxcover uses. Arguments are
 * split into long options, a memo name and positional values; the long options are parsed first,
 * then the memo and the values are laid over the result. Format and resolution are filled in last,
 * and only where the long options left them unset.
 */
#include "tools/makecover-faxcover/mgetty_cover.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/base/bounded_file.h"
#include "tools/makecover-faxcover/message_text.h"

namespace mc::tools {
namespace {

// faxspool's count with the cover, as the count of the pages that follow it: one less when it is
// a whole number above 0, else the text as given.
std::string PagesToFollow(std::string_view with_cover) {
  unsigned long long count = 0;
  for (const char c : with_cover) {
    // Testing the count before it is multiplied keeps it far from overflow; a longer number is
    // returned as text. "3" gives "2", and "003" does too.
    if (c < '0' || c > '9' || count > 1000000) return std::string(with_cover);
    count = count * 10 + static_cast<unsigned>(c - '0');
  }
  // Reached for empty text as well as for zeros, so the subtraction below cannot wrap.
  if (count == 0) return std::string(with_cover);
  return std::to_string(count - 1);
}

constexpr std::string_view kModeOption = "--mgetty";
constexpr std::size_t kValues = 7;
// A memo is a note on a cover page: far more than any page holds.
constexpr std::size_t kMaxMemoBytes = 64u << 10;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A strftime format that gives `text` as it is.
std::string LiteralFormat(std::string_view text) {
  std::string format;
  for (const char c : text) {
    format += c;
    // The date text later stands where a strftime format is expected, so "5%" becomes "5%%" and
    // prints as "5%".
    if (c == '%') format += '%';
  }
  return format;
}

}  // namespace

bool IsMgettyCall(std::string_view program, std::span<const std::string_view> args) {
  const std::size_t slash = program.rfind('/');
  const std::string_view name =
      slash == std::string_view::npos ? program : program.substr(slash + 1);
  return name == "make.coverpg" || name == ".make.coverpg" ||
         (!args.empty() && args[0] == kModeOption);
}

bool ParseMgettyArguments(std::span<const std::string_view> args, const char* normal_res,
                          FaxcoverOptions& options, std::string& error) {
  if (!args.empty() && args[0] == kModeOption) args = args.subspan(1);
  std::vector<std::string_view> ours;
  std::vector<std::string_view> values;
  std::optional<std::string> memo;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // After the first value everything is a value, so a later one such as a phone text may start
    // with "-". An empty argument counts as a value too.
    if (!values.empty() || arg == "-" || !arg.starts_with("-")) {
      values.push_back(arg);
    } else if (arg == "-m" || (arg.starts_with("-m") && arg.size() > 2)) {
      if (arg.size() > 2) {
        memo = std::string(arg.substr(2));
      } else if (i + 1 < args.size()) {
        memo = std::string(args[++i]);
      } else {
        error = "option -m needs a memo file";
        return false;
      }
    } else if (arg.starts_with("--")) {
      ours.push_back(arg);
      // A long option without "=" takes the next argument as its own, whatever it looks like;
      // otherwise that argument would be counted among the seven values.
      if (arg.find('=') == std::string_view::npos && arg != "--help" && arg != "--version" &&
          i + 1 < args.size()) {
        ours.push_back(args[++i]);
      }
    } else {
      error = "unknown option " + Quoted(arg.substr(0, 2)) + " (mgetty's cover program takes -m)";
      return false;
    }
  }
  if (!ParseFaxcoverOptions(ours, options, error)) return false;
  // Help and version need no values, so they return before the count is checked.
  if (options.help || options.version) return true;
  if (values.size() != kValues) {
    error =
        "mgetty's cover program takes 7 values (pages station-id full-name phone verbose-to "
        "date time), not " +
        std::to_string(values.size());
    return false;
  }
  if (memo) {
    const plat::posix::FileRead read = plat::posix::ReadBoundedFile(*memo, kMaxMemoBytes);
    if (!read.ok()) {
      error = "-m: cannot read " + Quoted(*memo) + ": " +
              plat::posix::DescribeReadFault(read, kMaxMemoBytes);
      return false;
    }
    // Trailing line ends are dropped so that they add no empty lines to the comment; blank lines
    // inside the memo stay.
    std::string text = read.bytes;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    options.comments = std::move(text);
  }
  const std::string_view pages = Trimmed(values[0]);
  const std::string_view station = Trimmed(values[1]);
  if (!pages.empty()) options.pages = PagesToFollow(pages);
  if (!station.empty()) options.from_fax = std::string(station);
  if (!values[2].empty()) options.from = std::string(values[2]);
  // Unlike its neighbours, this is assigned even when blank, replacing whatever the options held.
  options.to_fax = std::string(Trimmed(values[3]));
  if (!values[4].empty()) options.to = std::string(values[4]);
  // Trimming after the join removes the stray space when the date or the time is empty.
  const std::string when =
      std::string(Trimmed(std::string(values[5]) + " " + std::string(values[6])));
  if (!when.empty()) options.date_format = LiteralFormat(when);
  if (!options.format) options.format = "g3";
  if (!options.resolution) {
    options.resolution = normal_res != nullptr && *normal_res != '\0' ? "standard" : "fine";
  }
  // With no output file set, WritePage sends the page to standard output.
  options.output.reset();
  return true;
}

}  // namespace mc::tools
