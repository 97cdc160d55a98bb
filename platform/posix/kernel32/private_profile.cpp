#include "platform/posix/kernel32/private_profile.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/base/host_path.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/kernel32/module.h"
#include "platform/posix/kernel32/profile_cache.h"
#include "platform/posix/kernel32/profile_reader.h"

namespace plat::posix {
namespace {

// The parsed file named by the Windows-style `file_name`, or null when there is none.
// The host path of an absolute Windows-style path whose every component exists as it is spelt
// (the template beside the program): `\` read as `/`. Such a mapping cannot change while the file
// exists, so it is worked out once instead of a lookup of each component on every call; any other
// path is mapped anew each time.
std::optional<std::string> ExactHostPath(std::string_view windows_path) {
  if (windows_path.empty() || (windows_path[0] != '\\' && windows_path[0] != '/')) {
    return std::nullopt;
  }
  std::string host(windows_path);
  for (char& c : host) c = c == '\\' ? '/' : c;
  return host;
}

std::mutex exact_lock;
std::map<std::string, std::string> exact_paths;

// The host path of `file_name`; `remembered` says whether it came from the remembered mappings.
std::string HostPathOf(LPCSTR file_name, bool* remembered) {
  {
    std::lock_guard<std::mutex> guard(exact_lock);
    auto found = exact_paths.find(file_name);
    *remembered = found != exact_paths.end();
    if (*remembered) return found->second;
  }
  HostPath host = MapHostPath(file_name, PathUse::kExisting);
  if (!host.ok()) {
    // An installed program's template lies in its data folder.
    const std::optional<std::string> stand_in = ProgramDataStandIn(file_name);
    if (!stand_in) return {};
    return *stand_in;
  }
  if (const std::optional<std::string> spelt = ExactHostPath(file_name); spelt == host.path) {
    std::lock_guard<std::mutex> guard(exact_lock);
    exact_paths.emplace(file_name, host.path);
  }
  return host.path;
}

std::shared_ptr<const Profile> ProfileOf(LPCSTR file_name) {
  if (file_name == nullptr || *file_name == '\0') return nullptr;
  bool remembered = false;
  std::string host_path = HostPathOf(file_name, &remembered);
  std::shared_ptr<const Profile> profile = host_path.empty() ? nullptr : CachedProfile(host_path);
  if (!profile && remembered) {
    // The file is gone from its remembered place: look the path up again.
    {
      std::lock_guard<std::mutex> guard(exact_lock);
      exact_paths.erase(file_name);
    }
    host_path = HostPathOf(file_name, &remembered);
    profile = host_path.empty() ? nullptr : CachedProfile(host_path);
  }
  return profile;
}

// Copies `text` into `buffer` as GetPrivateProfileStringA does with one value: at most
// size - 1 characters and a NUL; returns the characters copied.
DWORD CopyValue(std::string_view text, LPSTR buffer, DWORD size) {
  const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// Copies `names` as a list of NUL-ended names followed by one more NUL. A list that does not
// fit is cut and still ends with two NULs; the result is then size - 2.
DWORD CopyNames(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::size_t used = 0;
  for (const std::string& name : names) {
    if (used + name.size() + 1 > size - 1) {
      const std::size_t room = used < size - 2 ? size - 2 - used : 0;
      std::memcpy(buffer + used, name.data(), std::min(room, name.size()));
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + used, name.data(), name.size());
    used += name.size();
    buffer[used++] = '\0';
  }
  buffer[used] = '\0';
  return static_cast<DWORD>(used == 0 ? 0 : used);
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                               DWORD size, LPCSTR file_name) {
  if (buffer == nullptr || size == 0) return 0;
  const std::shared_ptr<const Profile> profile = ProfileOf(file_name);
  if (section == nullptr) {
    return CopyNames(profile ? profile->Sections() : std::vector<std::string>{}, buffer, size);
  }
  if (key == nullptr) {
    return CopyNames(profile ? profile->Keys(section) : std::vector<std::string>{}, buffer, size);
  }
  if (profile) {
    if (const std::optional<std::string> value = profile->Get(section, key)) {
      return CopyValue(*value, buffer, size);
    }
  }
  // The default loses its trailing blanks.
  std::string_view fallback = default_value != nullptr ? default_value : "";
  while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
  SetError(ERROR_FILE_NOT_FOUND);
  return CopyValue(fallback, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int default_value, LPCSTR file_name) {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(default_value);
  const std::shared_ptr<const Profile> profile = ProfileOf(file_name);
  if (!profile) return static_cast<UINT>(default_value);
  const std::optional<std::string> value = profile->Get(section, key);
  if (!value || value->empty()) return static_cast<UINT>(default_value);
  return static_cast<UINT>(ParseProfileInt(*value));
}

}  // namespace plat::posix
