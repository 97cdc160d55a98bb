/*
 * Inspects a run's output on disk: one function lists a folder by name ending, the other judges a
 * page by its first and last lines.
 */
#include "tests/support/spooled_pages.h"

#include <algorithm>
#include <system_error>

#include "tests/support/run_program.h"

namespace mctest {

std::vector<std::filesystem::path> FilesEndingWith(const std::filesystem::path& folder,
                                                   const std::string& suffix) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string n = e.path().filename().string();
    // Only the tail is compared, so ".tmp" takes CP_1.tmp but leaves CP_1.tmp1.
    if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool WholeRecordsPage(const std::filesystem::path& page) {
  const std::string text = ReadWholeFile(page);
  // The newline is part of the match: a page cut just before it is not whole.
  const std::string end = "{\"op\":\"EndDoc\"}\n";
  const std::string first = text.substr(0, text.find('\n'));
  return first.find("\"op\":\"StartDoc\"") != std::string::npos && text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace mctest
