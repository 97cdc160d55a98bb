#include "tools/makecover-faxcover/fax_resolution_choice.h"

#include "tools/makecover-faxcover/faxcover_job.h"
#include "tools/makecover-faxcover/message_text.h"

namespace mc::tools {

bool IsFaxFormat(std::string_view format) { return format == "tiff-g3" || format == "g3"; }

std::optional<std::int16_t> FaxYResolution(const std::optional<std::string>& asked,
                                           std::string_view format, std::string& error) {
  if (!asked) return std::nullopt;
  std::int16_t resolution = 0;
  if (*asked == "fine") {
    resolution = kFaxcoverYResolution;
  } else if (*asked == "standard") {
    resolution = kStandardYResolution;
  } else {
    error = "--resolution: " + Quoted(*asked) + " is not fine or standard";
    return std::nullopt;
  }
  if (!IsFaxFormat(format)) {
    error = "--resolution: the format " + Quoted(format) +
            " has no fax resolution (only tiff-g3 and g3 have)";
    return std::nullopt;
  }
  return resolution;
}

}  // namespace mc::tools
