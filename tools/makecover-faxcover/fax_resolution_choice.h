// --resolution of makecover-faxcover: the lines per inch of a page in a fax format (tiff-g3, g3),
// "fine" (196, the default) or "standard" (98), what sendfax's -m and -l ask of HylaFAX. The page
// formats that are no fax pages (ps, pdf, png, tiff-g4) have none to choose.
#ifndef MAKECOVER_TOOLS_FAXCOVER_FAX_RESOLUTION_CHOICE_H_
#define MAKECOVER_TOOLS_FAXCOVER_FAX_RESOLUTION_CHOICE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mc::tools {

// The job's vertical resolution (job settings) of a standard page; a fine page's is
// kFaxcoverYResolution (faxcover_job.h).
constexpr std::int16_t kStandardYResolution = 98;

// Whether `format` is a fax format, whose page has a fax resolution.
bool IsFaxFormat(std::string_view format);

// The job settings' vertical resolution for `asked` ("fine" or "standard") in `format`; nullopt,
// with a one-line reason in `error`, for another word or a format that is no fax format.
// Nothing asked: nullopt without an error (the job keeps its resolution).
std::optional<std::int16_t> FaxYResolution(const std::optional<std::string>& asked,
                                           std::string_view format, std::string& error);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_FAX_RESOLUTION_CHOICE_H_
