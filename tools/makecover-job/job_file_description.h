// Readable text for a job settings file (2004 bytes) or a receiver list file (a whole number of
// 1173-byte party records): one "Field: value" line per field, texts decoded from the code page
// to UTF-8. A text that is not valid in the code page shows its non-ASCII bytes as \xNN; control
// bytes always show as \xNN so that each field stays on one line. A party record's fields are
// named as kPartyFields (store/party_record.h) names them.
#ifndef MAKECOVER_TOOLS_JOB_FILE_DESCRIPTION_H_
#define MAKECOVER_TOOLS_JOB_FILE_DESCRIPTION_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mc::tools {

// Appends the description of `file_bytes` to `out`. False, with a message in `error` and `out`
// unchanged, when the size fits neither kind of file.
bool DescribeJobFile(std::span<const std::uint8_t> file_bytes, unsigned code_page, std::string& out,
                     std::string& error);

// `bytes` of `code_page` as one line of UTF-8, escaped as described above.
std::string DisplayText(std::string_view bytes, unsigned code_page);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_JOB_FILE_DESCRIPTION_H_
