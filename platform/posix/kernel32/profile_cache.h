// Parsed INI files kept per process: a file is parsed once and the parse reused while the file's
// identity, size and modification time stay the same, so the forty-odd keys a page asks for read
// the file once, and an edited file is seen on the next call. Every call costs one stat.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_CACHE_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_CACHE_H_

#include <memory>
#include <string>

#include "platform/posix/kernel32/profile_reader.h"

namespace plat::posix {

// The parsed file at `host_path`, or null when it is missing, not a regular file or cannot be
// read (see Profile::Load).
std::shared_ptr<const Profile> CachedProfile(const std::string& host_path);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_CACHE_H_
