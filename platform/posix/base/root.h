// Where the Linux emulation keeps everything: the folder named by MAKECOVER_ROOT, or
// ${XDG_DATA_HOME:-$HOME/.local/share}/makecover when it is unset or empty (a relative
// XDG_DATA_HOME is ignored; without HOME the password database gives the home folder).
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_ROOT_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_ROOT_H_

#include <string>

namespace plat::posix {

// The root folder (no trailing slash). Read from the environment on every call, so a test
// that points MAKECOVER_ROOT elsewhere is seen at once. Empty when no home folder is known.
std::string Root();

// Root() + "/" + relative; empty when Root() is.
std::string UnderRoot(const std::string& relative);

// Creates `path` and every missing folder above it; folders made here get mode 0700. True when
// the folder exists afterwards (and is a folder).
bool EnsureFolder(const std::string& path);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_ROOT_H_
