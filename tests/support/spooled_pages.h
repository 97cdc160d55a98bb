// What a run left in a temporary folder: the published names (CP_XXXX.tmp) and the pages spooled
// beside them (CP_XXXX.tmp1), and whether a `records` page is whole.
#ifndef MAKECOVER_TESTS_SUPPORT_SPOOLED_PAGES_H_
#define MAKECOVER_TESTS_SUPPORT_SPOOLED_PAGES_H_

#include <filesystem>
#include <string>
#include <vector>

namespace mctest {

// The files directly in `folder` whose names end with `suffix` and are longer than it (hidden
// ones too), in name order; none when the folder is missing.
std::vector<std::filesystem::path> FilesEndingWith(const std::filesystem::path& folder,
                                                   const std::string& suffix);

// A `records` page is whole when its first record is StartDoc and its last is EndDoc.
bool WholeRecordsPage(const std::filesystem::path& page);

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_SPOOLED_PAGES_H_
