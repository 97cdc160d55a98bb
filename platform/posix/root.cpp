#include "platform/posix/root.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace plat::posix {

std::string Root() {
  const char* root = std::getenv("MAKECOVER_ROOT");
  if (root != nullptr && *root != '\0') return root;
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && *data != '\0') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.local/share";
  }
  return base + "/makecover";
}

std::string UnderRoot(const std::string& relative) { return Root() + "/" + relative; }

bool EnsureFolder(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !EnsureFolder(path.substr(0, slash))) {
    return false;
  }
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plat::posix
