#include "platform/posix/kernel32/private_profile.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/base/host_path.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/kernel32/module.h"
#include "platform/posix/kernel32/profile_cache.h"
#include "platform/posix/kernel32/profile_reader.h"

namespace plat::posix {
namespace {

// The host path of the Windows-style `file_name`, or "" when there is none.
std::string HostPathOf(LPCSTR file_name) {
  HostPath host = MapHostPath(file_name, PathUse::kExisting);
  if (host.ok()) return host.path;
  // An installed program's template lies in its data folder.
  return ProgramDataStandIn(file_name).value_or(std::string());
}

// The parsed file named by the Windows-style `file_name`, or null when there is none. Windows
// reads the file on every call; here the machine reads it on the first call that names it and
// gives that reading to every later one (base/profile_files.h): the only such file a run reads
// is its layout template, which nothing writes while the run prints, and every page of the run
// is then drawn from the same template.
std::shared_ptr<const Profile> ProfileOf(LPCSTR file_name) {
  if (file_name == nullptr || *file_name == '\0') return nullptr;
  ProfileFiles* files = CurrentMachine().profile_files.get();
  if (files != nullptr) {
    if (std::optional<std::shared_ptr<const Profile>> known = files->Named(file_name)) {
      return *known;
    }
  }
  const std::string host_path = HostPathOf(file_name);
  std::shared_ptr<const Profile> profile =
      host_path.empty() ? nullptr : ParsedProfile(host_path, files);
  return files != nullptr ? files->RememberName(file_name, std::move(profile)) : profile;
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
