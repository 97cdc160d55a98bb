// What a run left in a temporary folder: the published names (CP_XXXX.tmp) and the pages spooled
// beside them (CP_XXXX.tmp1), and whether a `records` page is whole.
#ifndef MAKECOVER_TESTS_SUPPORT_SPOOLED_PAGES_H_
#define MAKECOVER_TESTS_SUPPORT_SPOOLED_PAGES_H_

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace mctest {

// The files directly in `folder` whose names end with `suffix` (hidden ones too); none when the
// folder is missing.
inline std::vector<std::filesystem::path> FilesEndingWith(const std::filesystem::path& folder,
                                                          const std::string& suffix) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string n = e.path().filename().string();
    if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      found.push_back(e.path());
  }
  return found;
}

// A `records` page is whole when its first record is StartDoc and its last is EndDoc.
inline bool WholeRecordsPage(const std::filesystem::path& page) {
  const std::string text = ReadWholeFile(page);
  const std::string end = "{\"op\":\"EndDoc\"}\n";
  const std::string first = text.substr(0, text.find('\n'));
  return first.find("\"op\":\"StartDoc\"") != std::string::npos && text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_SPOOLED_PAGES_H_
