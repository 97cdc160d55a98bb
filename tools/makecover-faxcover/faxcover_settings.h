// makecover-faxcover's settings file, since sendfax passes none of our options: the first of
// $XDG_CONFIG_HOME/makecover/faxcover.ini (XDG_CONFIG_HOME defaulting to ~/.config) and
// /etc/makecover/faxcover.ini that exists. Lines "Key=Value" (keys in any letter case, blanks
// around both trimmed); lines starting with '#' or ';' and section lines are ignored:
//
//   Style=3          layout style
//   Logo=/path.bmp   logo bitmap
//   Labels=QEVA      label library (QEVA or QEVB)
#ifndef MAKECOVER_TOOLS_FAXCOVER_SETTINGS_H_
#define MAKECOVER_TOOLS_FAXCOVER_SETTINGS_H_

#include <optional>
#include <string>
#include <string_view>

namespace mc::tools {

struct FaxcoverSettings {
  std::optional<std::string> style;
  std::optional<std::string> logo;
  std::optional<std::string> labels;
  std::string file = "faxcover.ini";  // the file the settings came from, for messages
  std::string language = "en";        // the labels' language (en, de, fr, es or ja)
};

// The settings in `text`; false, with the reason in `error`, for a key it does not know or a
// line without '='.
bool ParseFaxcoverSettings(std::string_view text, FaxcoverSettings& settings, std::string& error);

// Reads the first settings file that exists (none: empty settings). False, with the file and the
// reason in `error`, when that file cannot be read or parsed.
bool LoadFaxcoverSettings(FaxcoverSettings& settings, std::string& error);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_SETTINGS_H_
