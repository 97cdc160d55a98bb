// What fontconfig's answers depend on, as lines that can be compared from one run to the next
// without starting fontconfig: the environment fontconfig and the locale read, and a stamp
// (device, inode, size, modification and change times) of every file and folder it reads or
// scans -- its configuration files and their folders, the font folders, the cache folders (a
// cache rewritten by fc-cache is renamed into place, which changes its folder) and the user's
// configuration and font folders, present or not.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_LOOKUP_STATE_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_LOOKUP_STATE_H_

#include <string>
#include <vector>

namespace plat::posix {

// "env\tNAME\tVALUE" (or "env\tNAME" when unset) for each variable fontconfig's answers depend on.
std::vector<std::string> EnvironmentLines();

// "path\tSTAMP\tPATH" for `path` as it is now; STAMP is "-" for a path that does not exist.
std::string PathLine(const std::string& path);

// The files and folders of the current fontconfig configuration (starting fontconfig).
std::vector<std::string> FontconfigWatchedPaths();

// The whole state: EnvironmentLines, then a PathLine for each of `paths`.
std::vector<std::string> FontLookupState(const std::vector<std::string>& paths);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_LOOKUP_STATE_H_
