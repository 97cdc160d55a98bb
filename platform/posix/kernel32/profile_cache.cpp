#include "platform/posix/kernel32/profile_cache.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>

namespace plat::posix {
namespace {

std::optional<FileStamp> StampOf(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size,
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::shared_ptr<const Profile> Load(const std::string& host_path) {
  std::optional<Profile> loaded = Profile::Load(host_path);
  if (!loaded) return nullptr;
  return std::make_shared<const Profile>(std::move(*loaded));
}

}  // namespace

std::shared_ptr<const Profile> ParsedProfile(const std::string& host_path, ProfileFiles* files) {
  if (files == nullptr) return Load(host_path);
  const std::optional<FileStamp> stamp = StampOf(host_path);
  if (!stamp) return nullptr;
  if (std::shared_ptr<const Profile> parsed = files->Parsed(host_path, *stamp)) return parsed;
  std::shared_ptr<const Profile> profile = Load(host_path);
  if (profile) files->RememberParse(host_path, *stamp, profile);
  return profile;
}

}  // namespace plat::posix
