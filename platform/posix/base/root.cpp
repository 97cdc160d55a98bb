#include "platform/posix/base/root.h"

#include "platform/posix/base/machine.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace plat::posix {

namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The user's home folder: HOME when it is an absolute path, else the password database's entry.
// Empty when neither knows it.
std::string HomeFolder(const EnvironmentLookup& variable) {
  const char* home = variable("HOME");
  if (IsAbsolute(home)) return home;
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && IsAbsolute(found->pw_dir)) {
    return found->pw_dir;
  }
  return "";
}

}  // namespace

const char* ProcessVariable(const char* name) { return std::getenv(name); }

std::string RootFolder(const EnvironmentLookup& variable) {
  const char* root = variable("MAKECOVER_ROOT");
  if (root != nullptr && *root != '\0') return root;
  // A relative XDG_DATA_HOME is to be ignored, as the XDG base directory rules say.
  const char* data = variable("XDG_DATA_HOME");
  if (IsAbsolute(data)) return std::string(data) + "/makecover";
  const std::string home = HomeFolder(variable);
  // Without a home folder there is no root: every path under it then fails instead of landing in
  // the file system's root.
  return home.empty() ? std::string() : home + "/.local/share/makecover";
}

std::string Root() { return CurrentMachine().root; }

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
