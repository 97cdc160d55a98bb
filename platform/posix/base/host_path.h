// Turning the Windows-style paths the core hands in into host paths.
//
// Rules:
// - `\` and `/` both separate components; runs of separators count as one. A path that starts
//   with a separator is absolute (from the host's `/`), any other is relative to the current
//   folder. A leading `\\server` form is not special: it is an absolute path like any other.
// - A path that starts with a drive ("C:", any letter) names nothing on this host and is
//   answered with ERROR_PATH_NOT_FOUND. A colon anywhere else is an ordinary character.
// - Each component is looked up exactly first; when that name does not exist, the entries of
//   its folder are compared without regard to ASCII letter case and the first match in byte
//   order wins (so the answer does not depend on the order readdir returns).
// - A path with an embedded NUL is refused with ERROR_INVALID_NAME.
//
// Consequence of the first rule: a host file whose name contains a backslash cannot be named.
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_HOST_PATH_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_HOST_PATH_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/base/ascii_case.h"

namespace plat::posix {

// The components of a Windows-style path (pure; no file system access).
struct PathParts {
  bool absolute = false;
  std::vector<std::string> components;
};

// Splits `path` by the rules above; on failure returns nullopt and stores the Win32 error in
// `*error` (ERROR_PATH_NOT_FOUND for an empty path or a drive, ERROR_INVALID_NAME for a NUL).
std::optional<PathParts> SplitWindowsPath(std::string_view path, DWORD* error);

// The entry of `entries` that equals `wanted` exactly, or else the smallest (in byte order) that
// equals it without regard to case; nullopt when none does (pure).
std::optional<std::string> PickEntry(const std::vector<std::string>& entries,
                                     std::string_view wanted);

// The name under which `wanted` exists in the host folder `folder` (exact first, then
// case-insensitively), or nullopt.
std::optional<std::string> FindInFolder(const std::string& folder, std::string_view wanted);

enum class PathUse {
  kExisting,  // every component must exist
  kCreate,    // the folders must exist; the last name is kept as given when it does not exist
};

struct HostPath {
  std::string path;             // the host path when error is ERROR_SUCCESS
  DWORD error = ERROR_SUCCESS;  // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ...
  bool ok() const { return error == ERROR_SUCCESS; }
};

// Maps `path` to a host path. Missing last component (kExisting): ERROR_FILE_NOT_FOUND; missing
// folder, or a folder component that is not a folder: ERROR_PATH_NOT_FOUND.
HostPath MapHostPath(std::string_view path, PathUse use);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_HOST_PATH_H_
