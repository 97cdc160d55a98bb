// The registry calls of the Linux emulation. HKEY_CURRENT_USER is a SQLite hive under the
// root (see registry_hive.h); a key handle from RegCreateKeyA/RegOpenKeyA also serves as the
// root of a further call. Key paths use "\" between names; empty names are skipped, so
// "A\\\\B\" is the key A\B. Key and value names ignore ASCII case.
#ifndef MAKECOVER_PLATFORM_POSIX_ADVAPI32_REGISTRY_H_
#define MAKECOVER_PLATFORM_POSIX_ADVAPI32_REGISTRY_H_

#include <memory>

#include "platform/platform.h"
#include "platform/posix/advapi32/registry_hive.h"
#include "platform/posix/base/kernel_object.h"

namespace plat::posix {

LONG RegCreateKeyA(HKEY key, LPCSTR sub_key, HKEY* result);
LONG RegOpenKeyA(HKEY key, LPCSTR sub_key, HKEY* result);
LONG RegSetValueExA(HKEY key, LPCSTR value_name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
LONG RegQueryValueExA(HKEY key, LPCSTR value_name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size);
LONG RegCloseKey(HKEY key);

// The object behind an open key handle: the hive connection it uses and its key id.
struct RegistryKey : KernelObject {
  RegistryKey(std::shared_ptr<Hive> hive_in, KeyId id_in) : hive(std::move(hive_in)), id(id_in) {}
  std::shared_ptr<Hive> hive;
  KeyId id;
};

// The hive and key that `key` names: an open key handle, or HKEY_CURRENT_USER (which opens a
// connection of its own). ERROR_INVALID_HANDLE for any other handle.
LONG ResolveKey(HKEY key, std::shared_ptr<Hive>* hive, KeyId* id);

// The open key behind `key`, or null (HKEY_CURRENT_USER itself is not an open key).
RegistryKey* FindRegistryKey(HKEY key);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_ADVAPI32_REGISTRY_H_
