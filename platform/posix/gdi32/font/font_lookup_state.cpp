/*
 * Describes as text what decides fontconfig's answers. FontconfigWatchedPaths asks fontconfig
 * which files and folders it uses; given such a list, FontLookupState needs only getenv and stat.
 * The order of the lines is fixed, the variables as in kVariables and then the paths as given, so
 * two states can be compared line by line.
 */
#include "platform/posix/gdi32/font/font_lookup_state.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace plat::posix {
namespace {

// Read by fontconfig to find its configuration, caches and user folders, and by the locale
// (the default language of a pattern).
constexpr const char* kVariables[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",    "XDG_CACHE_HOME",
    "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_DATA_DIRS",      "FC_LANG", "LANGUAGE",
    "LC_ALL",          "LC_CTYPE",        "LC_MESSAGES",        "LANG"};

struct FcStrListRelease {
  void operator()(FcStrList* list) const { FcStrListDone(list); }
};
using FcStrListHandle = std::unique_ptr<FcStrList, FcStrListRelease>;

// Takes over `list` and frees it on return, which is why the strings are copied into the set. A
// null list adds nothing.
void AddAll(FcStrList* list, std::set<std::string>* paths) {
  const FcStrListHandle owned(list);
  if (!owned) return;
  while (const FcChar8* path = FcStrListNext(owned.get())) {
    paths->insert(reinterpret_cast<const char*>(path));
  }
}

// "/etc/fonts/fonts.conf" gives "/etc/fonts"; "/fonts.conf" and a name without a slash give "/".
std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// Unset and empty are alike here; EnvironmentLines tells them apart.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The user's own configuration and font folders, watched whether they exist or not: one that
// appears changes the answers.
void AddUserPaths(std::set<std::string>* paths) {
  const std::string home = Variable("HOME");
  std::string config = Variable("XDG_CONFIG_HOME");
  std::string data = Variable("XDG_DATA_HOME");
  // The XDG defaults: with HOME=/h and neither variable set, the folders watched are
  // /h/.config/fontconfig and /h/.local/share/fonts.
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (data.empty() && !home.empty()) data = home + "/.local/share";
  if (!config.empty()) paths->insert(config + "/fontconfig");
  if (!data.empty()) paths->insert(data + "/fonts");
  if (!home.empty()) {
    for (const char* name : {"/.fonts.conf", "/.fonts.conf.d", "/.fonts"}) {
      paths->insert(home + name);
    }
  }
}

}  // namespace

std::vector<std::string> EnvironmentLines() {
  std::vector<std::string> lines;
  for (const char* name : kVariables) {
    const char* value = std::getenv(name);
    std::string line = "env\t";
    line.append(name);
    if (value != nullptr) line.append("\t").append(value);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string PathLine(const std::string& path) {
  struct stat st {};
  std::string stamp = "-";
  // stat follows links, so the stamp is that of a link's target. Any failure leaves "-", be it a
  // missing path or a folder that may not be searched.
  if (::stat(path.c_str(), &st) == 0) {
    stamp = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
            std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
            std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
            std::to_string(st.st_ctim.tv_nsec);
  }
  return "path\t" + stamp + "\t" + path;
}

std::vector<std::string> FontconfigWatchedPaths() {
  std::set<std::string> paths;
  FcConfig* config = FcConfigGetCurrent();
  if (config == nullptr) return {};
  // Kept apart from `paths` so that only configuration files add their parent folder. The folder's
  // stamp changes when a file is added beside them or renamed into place, even if the files listed
  // stay as they were.
  std::set<std::string> files;
  AddAll(FcConfigGetConfigFiles(config), &files);
  for (const std::string& file : files) {
    paths.insert(file);
    paths.insert(Parent(file));
  }
  AddAll(FcConfigGetConfigDirs(config), &paths);
  AddAll(FcConfigGetFontDirs(config), &paths);
  AddAll(FcConfigGetCacheDirs(config), &paths);
  AddUserPaths(&paths);
  return {paths.begin(), paths.end()};
}

std::vector<std::string> FontLookupState(const std::vector<std::string>& paths) {
  std::vector<std::string> lines = EnvironmentLines();
  for (const std::string& path : paths) lines.push_back(PathLine(path));
  return lines;
}

}  // namespace plat::posix
