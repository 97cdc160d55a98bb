#include "platform/posix/base/profile_files.h"

#include <utility>

namespace plat::posix {

std::optional<std::shared_ptr<const Profile>> ProfileFiles::Named(const std::string& name) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = by_name_.find(name);
  if (found == by_name_.end()) return std::nullopt;
  return found->second;
}

std::shared_ptr<const Profile> ProfileFiles::RememberName(const std::string& name,
                                                          std::shared_ptr<const Profile> profile) {
  std::lock_guard<std::mutex> guard(lock_);
  return by_name_.emplace(name, std::move(profile)).first->second;
}

std::shared_ptr<const Profile> ProfileFiles::Parsed(const std::string& host_path,
                                                    const FileStamp& stamp) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = by_host_path_.find(host_path);
  return found != by_host_path_.end() && found->second.stamp == stamp ? found->second.profile
                                                                      : nullptr;
}

void ProfileFiles::RememberParse(const std::string& host_path, const FileStamp& stamp,
                                 std::shared_ptr<const Profile> profile) {
  std::lock_guard<std::mutex> guard(lock_);
  by_host_path_[host_path] = Stamped{stamp, std::move(profile)};
}

}  // namespace plat::posix
