// Reading the INI file of a private-profile call with the files a machine has read
// (base/profile_files.h): a file is parsed once per machine, and a file already parsed under
// another name is not parsed again while its stamp is the same.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_CACHE_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_CACHE_H_

#include <memory>
#include <string>

#include "platform/posix/base/profile_files.h"
#include "platform/posix/kernel32/profile_reader.h"

namespace plat::posix {

// The parsed file at `host_path`, or null when it is missing, not a regular file or cannot be
// read (see Profile::Load). With `files` a parse of the same file (same stamp) is reused and a
// new one kept there; without, the file is read anew.
std::shared_ptr<const Profile> ParsedProfile(const std::string& host_path, ProfileFiles* files);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_CACHE_H_
