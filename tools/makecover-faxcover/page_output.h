// Where makecover-faxcover's page goes: standard output (no -o, or -o -), or the -o file. The file
// appears whole or not at all: the page is written to a new file beside it and renamed onto the
// name, which is replaced when it exists (a link there is replaced, never followed); its mode is
// 0666 less the umask, as a shell's redirection gives.
#ifndef MAKECOVER_TOOLS_PAGE_OUTPUT_H_
#define MAKECOVER_TOOLS_PAGE_OUTPUT_H_

#include <optional>
#include <string>
#include <string_view>

namespace mc::tools {

// False, with a one-line reason in `error`, when the page could not be written.
bool WritePage(const std::optional<std::string>& file, std::string_view page, std::string& error);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_PAGE_OUTPUT_H_
