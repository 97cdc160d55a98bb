// A site's PostScript page in another format, made by Ghostscript (/usr/bin/gs; the one outside
// program makecover-faxcover runs, and only for a site's own PostScript template with --format
// other than ps). It runs without a shell, with -dSAFER, reading the page from a memory file and
// writing into another; it is stopped after 60 seconds, and a result over 256 MiB is refused.
#ifndef MAKECOVER_TOOLS_FAXCOVER_GHOSTSCRIPT_H_
#define MAKECOVER_TOOLS_FAXCOVER_GHOSTSCRIPT_H_

#include <string>
#include <string_view>

namespace mc::tools {

// `postscript` as `format` (pdf, tiff-g3, tiff-g4 or png) on a page of `width_mm` x
// `length_mm`; false, with the reason, when Ghostscript is missing or fails.
bool RasterisePostScript(std::string_view postscript, std::string_view format, double width_mm,
                         double length_mm, std::string& page, std::string& error);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_GHOSTSCRIPT_H_
