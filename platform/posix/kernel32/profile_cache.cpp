#include "platform/posix/kernel32/profile_cache.h"

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace plat::posix {
namespace {

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

struct Cached {
  FileStamp stamp;
  std::shared_ptr<const Profile> profile;
};

std::optional<FileStamp> StampOf(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size,
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace

std::shared_ptr<const Profile> CachedProfile(const std::string& host_path) {
  const std::optional<FileStamp> stamp = StampOf(host_path);
  if (!stamp) return nullptr;
  static std::mutex lock;
  static std::map<std::string, Cached> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto found = cache.find(host_path);
  if (found != cache.end() && found->second.stamp == *stamp) return found->second.profile;
  std::optional<Profile> loaded = Profile::Load(host_path);
  if (!loaded) return nullptr;
  auto profile = std::make_shared<const Profile>(std::move(*loaded));
  cache[host_path] = Cached{*stamp, profile};
  return profile;
}

}  // namespace plat::posix
