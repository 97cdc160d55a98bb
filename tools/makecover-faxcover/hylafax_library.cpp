#include "tools/makecover-faxcover/hylafax_library.h"

#include <cstdlib>
#include <string_view>

namespace mc::tools {

std::vector<std::string> HylafaxLibraryFolders() {
  const char* named = std::getenv("MAKECOVER_HYLAFAX_LIBRARY");
  if (named == nullptr) return {"/etc/hylafax", "/usr/share/hylafax"};
  std::vector<std::string> folders;
  std::string_view rest = named;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    if (colon != 0) folders.emplace_back(rest.substr(0, colon));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace mc::tools
