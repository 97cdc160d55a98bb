// Which layout template makecover-faxcover draws with. faxcover's -C (or $FAXCOVER) names a
// template: one of ours (an INI file with "[STYLE<n>]" sections) is used as it is; a PostScript
// one of faxcover's (its first bytes "%!") stands for our shipped template, as does no name. A
// relative name is looked up as faxcover looks it up: in HylaFAX's library folders first
// (tools/makecover-faxcover/hylafax_library.h), then from the current folder.
#ifndef MAKECOVER_TOOLS_LAYOUT_TEMPLATE_CHOICE_H_
#define MAKECOVER_TOOLS_LAYOUT_TEMPLATE_CHOICE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/makecover-faxcover/held_file.h"

namespace mc::tools {

// The file a -C name stands for: an absolute name as it is; a relative one in the first of
// `folders` where it exists, else as it is (from the current folder).
std::string ResolveTemplateName(const std::string& name, std::span<const std::string> folders);

// True when `text` has a section line "[STYLE<style>]" (letter case and blanks ignored).
bool TemplateHasStyle(std::string_view text, int style);

// The template to use, held open in `chosen` (held_file.h): the file that was read and checked;
// false, with a one-line reason in `error`, when the named file cannot be read, is neither kind
// of template, or the chosen one lacks `style`.
bool ChooseLayoutTemplate(const std::optional<std::string>& name, const std::string& shipped_path,
                          int style, HeldFile& chosen, std::string& error);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_LAYOUT_TEMPLATE_CHOICE_H_
