#include "platform/posix/base/host_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace plat::posix {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::optional<PathParts> SplitWindowsPath(std::string_view path, DWORD* error) {
  DWORD ignored = 0;
  DWORD& err = error != nullptr ? *error : ignored;
  if (path.find('\0') != std::string_view::npos) {
    err = ERROR_INVALID_NAME;
    return std::nullopt;
  }
  if (path.empty()) {
    err = ERROR_PATH_NOT_FOUND;
    return std::nullopt;
  }
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (drive) {
    err = ERROR_PATH_NOT_FOUND;
    return std::nullopt;
  }
  PathParts parts;
  parts.absolute = IsSeparator(path.front());
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    const std::size_t start = i;
    while (i < path.size() && !IsSeparator(path[i])) ++i;
    if (i > start) parts.components.emplace_back(path.substr(start, i - start));
  }
  return parts;
}

std::optional<std::string> PickEntry(const std::vector<std::string>& entries,
                                     std::string_view wanted) {
  const std::string* best = nullptr;
  for (const std::string& entry : entries) {
    if (entry == wanted) return entry;
    if (EqualsIgnoringCase(entry, wanted) && (best == nullptr || entry < *best)) best = &entry;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

std::optional<std::string> FindInFolder(const std::string& folder, std::string_view wanted) {
  const std::string exact(wanted);
  if (Exists(Join(folder, exact))) return exact;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return std::nullopt;
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (EqualsIgnoringCase(entry->d_name, wanted)) matches.emplace_back(entry->d_name);
  }
  return PickEntry(matches, wanted);
}

HostPath MapHostPath(std::string_view path, PathUse use) {
  HostPath result;
  const std::optional<PathParts> parts = SplitWindowsPath(path, &result.error);
  if (!parts) return result;
  std::string host = parts->absolute ? "/" : "";
  const std::size_t count = parts->components.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& wanted = parts->components[i];
    const bool last = i + 1 == count;
    std::optional<std::string> found = FindInFolder(host, wanted);
    if (!found) {
      if (!last) {
        result.error = ERROR_PATH_NOT_FOUND;
        return result;
      }
      if (use == PathUse::kExisting) {
        result.error = ERROR_FILE_NOT_FOUND;
        return result;
      }
      found = wanted;
    }
    host = Join(host, *found);
    if (!last && !IsFolder(host)) {
      result.error = ERROR_PATH_NOT_FOUND;
      return result;
    }
  }
  if (host.empty()) host.push_back('.');  // (push_back: GCC 12 -Wrestrict misfires on = "...")
  result.path = host;
  return result;
}

}  // namespace plat::posix
