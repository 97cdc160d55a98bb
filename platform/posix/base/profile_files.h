// The INI files a machine has read through the private-profile calls, each read once for the
// machine's life: the first call that names a file maps its path, takes its stamp (device, inode,
// size, modification time) and parses it; every later call that names it gets that parse without
// touching the file system. The program a driver starts builds its machine once per run, so its
// layout template is read once per run, and every page of a job is drawn from one reading of it
// even if the file is replaced while the job prints. A machine built again (the next run) reads
// the files again.
//
// Two names of one file (another spelling, another letter case) share a parse while the file's
// stamp is the same. A file that could not be read is remembered as such too, so a missing
// template costs one look-up per run, not one per key.
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_PROFILE_FILES_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_PROFILE_FILES_H_

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace plat::posix {

class Profile;  // kernel32/profile_reader.h

// Which file a host path named when it was read.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The files one machine has read (kernel32/profile_cache.h reads them); safe to use from several
// threads.
class ProfileFiles {
 public:
  // What the file named `name` (as the caller spelt it) gave when it was first read: its parse,
  // or null when there was none; nullopt when the name has not been read yet.
  std::optional<std::shared_ptr<const Profile>> Named(const std::string& name) const;
  // Remembers what `name` gave, unless another thread did first; returns the one remembered.
  std::shared_ptr<const Profile> RememberName(const std::string& name,
                                              std::shared_ptr<const Profile> profile);

  // The parse of the host file `host_path` when it was read with this stamp, else null.
  std::shared_ptr<const Profile> Parsed(const std::string& host_path, const FileStamp& stamp) const;
  void RememberParse(const std::string& host_path, const FileStamp& stamp,
                     std::shared_ptr<const Profile> profile);

 private:
  struct Stamped {
    FileStamp stamp;
    std::shared_ptr<const Profile> profile;
  };
  mutable std::mutex lock_;
  std::map<std::string, std::shared_ptr<const Profile>> by_name_;
  std::map<std::string, Stamped> by_host_path_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_PROFILE_FILES_H_
