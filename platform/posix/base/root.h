// Where the emulation keeps everything for the program a driver starts: the folder named by
// MAKECOVER_ROOT, or ${XDG_DATA_HOME:-$HOME/.local/share}/makecover when it is unset or empty (a
// relative XDG_DATA_HOME is ignored; without HOME the password database gives the home folder).
// Read once, when that program's machine is built (machine.h).
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_ROOT_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_ROOT_H_

#include <functional>
#include <string>

namespace plat::posix {

// The value of an environment variable, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The process's own environment.
const char* ProcessVariable(const char* name);

// The root folder (no trailing slash) as `variable` gives it. Empty when no home folder is known.
std::string RootFolder(const EnvironmentLookup& variable);

// The current machine's root folder (machine.h); empty when it has none.
std::string Root();

// Creates `path` and every missing folder above it; folders made here get mode 0700. True when
// the folder exists afterwards (and is a folder).
bool EnsureFolder(const std::string& path);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_ROOT_H_
