// Values inside makecover-faxcover's messages. sendfax keeps what a cover command writes on
// standard error inside the cover file, and a message is one line: every value a message echoes
// is shown by Quoted, so that no value, whatever bytes it holds, can break the line.
#ifndef MAKECOVER_TOOLS_MESSAGE_TEXT_H_
#define MAKECOVER_TOOLS_MESSAGE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace mc::tools {

// `value` in double quotes, with a backslash, a double quote and every byte below 0x20 or 0x7F
// escaped (\n, \r, \t, \\, \", else \xHH); longer than `max_bytes` it is cut there (never inside
// a UTF-8 sequence) and ends with "...".
std::string Quoted(std::string_view value, std::size_t max_bytes = 60);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_MESSAGE_TEXT_H_
