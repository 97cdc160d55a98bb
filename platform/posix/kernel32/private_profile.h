// GetPrivateProfileStringA and GetPrivateProfileIntA on INI files, with the rules of
// profile_reader.h.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_PRIVATE_PROFILE_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_PRIVATE_PROFILE_H_

#include "platform/platform.h"

namespace plat::posix {

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                               DWORD size, LPCSTR file_name);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int default_value, LPCSTR file_name);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_PRIVATE_PROFILE_H_
