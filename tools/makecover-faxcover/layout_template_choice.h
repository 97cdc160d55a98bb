// Which layout template makecover-faxcover draws with. faxcover's -C (or $FAXCOVER) names a
// template: one of ours (an INI file with "[STYLE<n>]" sections) is used as it is; a PostScript
// one of faxcover's (its first bytes "%!") stands for our shipped template, as does no name.
#ifndef MAKECOVER_TOOLS_LAYOUT_TEMPLATE_CHOICE_H_
#define MAKECOVER_TOOLS_LAYOUT_TEMPLATE_CHOICE_H_

#include <optional>
#include <string>
#include <string_view>

namespace mc::tools {

// True when `text` has a section line "[STYLE<style>]" (letter case and blanks ignored).
bool TemplateHasStyle(std::string_view text, int style);

// The bytes of the template to use in `bytes`; false, with a one-line reason in `error`, when the
// named file cannot be read, is neither kind of template, or the chosen one lacks `style`.
bool ChooseLayoutTemplate(const std::optional<std::string>& name, const std::string& shipped_path,
                          int style, std::string& bytes, std::string& error);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_LAYOUT_TEMPLATE_CHOICE_H_
