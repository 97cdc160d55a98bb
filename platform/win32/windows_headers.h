// <windows.h> as every Windows-only file of this project includes it: the lean set, and no min
// and max macros. A file that also uses our seam includes platform/platform.h first: windows.h
// defines macros (TRUE, HKEY_CURRENT_USER, GENERIC_READ, ...) that would otherwise rewrite its
// constants.
#ifndef MAKECOVER_PLATFORM_WIN32_WINDOWS_HEADERS_H_
#define MAKECOVER_PLATFORM_WIN32_WINDOWS_HEADERS_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#endif  // MAKECOVER_PLATFORM_WIN32_WINDOWS_HEADERS_H_
