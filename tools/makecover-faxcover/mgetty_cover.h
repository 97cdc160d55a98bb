// makecover-faxcover as mgetty's cover program (make.coverpg), which faxspool runs as
//
//   make.coverpg [-m memo-file] pages station-id full-name phone verbose-to date time >cover.g3
//
// pages counts the cover page, and the page says how many follow it (one less, as sendfax's -p
// counts; a count that is not a whole number above 0 is drawn as given); a station id of blanks
// (faxspool's " ") is none; the date and time are faxspool's `date +%D` and `date +%T` texts, drawn
// as given. -m names a text file that is the page's comment, one line of the file a line of it. The
// page is raw G3 on standard output (format g3) at fine resolution, or standard when the
// environment's normal_res is not empty (faxspool -n). Our long options (--style, --logo, --labels,
// --format, --resolution) may come before the seven values.
//
// The program is in this mode when it is called by the name make.coverpg (a link to it, the name
// faxspool looks for in /etc/mgetty and as ~/.make.coverpg) or with --mgetty as its first
// argument (faxspool -C "makecover-faxcover --mgetty ...").
#ifndef MAKECOVER_TOOLS_FAXCOVER_MGETTY_COVER_H_
#define MAKECOVER_TOOLS_FAXCOVER_MGETTY_COVER_H_

#include <span>
#include <string>
#include <string_view>

#include "tools/makecover-faxcover/faxcover_options.h"

namespace mc::tools {

// Whether the call with the program name `program` (argv[0]) and `args` (after it) is mgetty's.
bool IsMgettyCall(std::string_view program, std::span<const std::string_view> args);

// faxcover's options for mgetty's call `args`; `normal_res` is the environment's value (null
// when unset). False, with a one-line reason in `error`, for a missing or surplus value, an
// unknown option or a memo file that cannot be read.
bool ParseMgettyArguments(std::span<const std::string_view> args, const char* normal_res,
                          FaxcoverOptions& options, std::string& error);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_MGETTY_COVER_H_
