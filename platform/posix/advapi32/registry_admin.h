// Registry housekeeping beyond the Win32 calls the program makes, for makecover-reg and tests:
// listing a key, deleting values and keys, naming a key, checking the hive.
#ifndef MAKECOVER_PLATFORM_POSIX_ADVAPI32_REGISTRY_ADMIN_H_
#define MAKECOVER_PLATFORM_POSIX_ADVAPI32_REGISTRY_ADMIN_H_

#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat::posix {

struct RegistryValue {
  std::string name;  // as first written; "" is the default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// The values of `key` (an open key or HKEY_CURRENT_USER), in the order they were first written.
LONG RegistryEnumValues(HKEY key, std::vector<RegistryValue>* values);

// The names of the direct subkeys of `key`, as first written, sorted ignoring case.
LONG RegistryEnumSubKeys(HKEY key, std::vector<std::string>* names);

// The path of `key` below HKEY_CURRENT_USER with every name as first written ("" for the root).
LONG RegistryKeyPath(HKEY key, std::string* path);

// Deletes one value of `key` (null name: the default value). ERROR_FILE_NOT_FOUND when absent.
LONG RegistryDeleteValue(HKEY key, LPCSTR value_name);

// Deletes the key `sub_key` below `key` with all its subkeys and values. The sub_key must name a
// key below `key` (ERROR_INVALID_PARAMETER when it names `key` itself); ERROR_FILE_NOT_FOUND
// when it does not exist.
LONG RegistryDeleteTree(HKEY key, LPCSTR sub_key);

// Runs SQLite's integrity check on the hive and checks that every key and value hangs on a key
// that exists. True when all is well; otherwise false with the problem in *problem.
bool RegistryIntegrityOk(std::string* problem);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_ADVAPI32_REGISTRY_ADMIN_H_
