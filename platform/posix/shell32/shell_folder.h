// SHGetFolderPathA: the user's application-data folder is <root>/AppData.
#ifndef MAKECOVER_PLATFORM_POSIX_SHELL32_SHELL_FOLDER_H_
#define MAKECOVER_PLATFORM_POSIX_SHELL32_SHELL_FOLDER_H_

#include "platform/platform.h"

namespace plat::posix {

// CSIDL_APPDATA (with or without CSIDL_FLAG_CREATE): the folder, made with mode 0700 on first
// use, as a host path without a trailing separator, into `path` (MAX_PATH bytes); S_OK. Any
// other folder id: E_INVALIDARG. A folder that cannot be made or whose path does not fit
// MAX_PATH: E_FAIL. `path` is empty after every failure.
HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, LPSTR path);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_SHELL32_SHELL_FOLDER_H_
