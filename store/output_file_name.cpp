#include "store/output_file_name.h"

#include <cstring>

#include "platform/platform.h"
#include "store/registry_values.h"

namespace mc {

OutputFileName MakeOutputFileName(const char* program_key) {
  OutputFileName name(static_cast<char*>(plat::malloc(kCoverPageFileNameSize)));
  if (!name) return name;
  std::memset(name.get(), 0, kCoverPageFileNameSize);

  char folder[plat::MAX_PATH] = {};
  // 0 is a failure, and a result of the buffer's size or more is the room a longer folder
  // needs: either way the buffer holds no folder (and an empty one means the current folder).
  const plat::DWORD length = plat::GetTempPathA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder ||
      plat::GetTempFileNameA(folder, "CP_", 0, name.get()) == 0) {
    // Whatever a failed call left in the buffer is not a name.
    std::memset(name.get(), 0, kCoverPageFileNameSize);
  }
  name[kCoverPageFileNameSize - 1] = '\0';
  WriteBinaryValue(plat::HKEY_CURRENT_USER, program_key, kCurrentCoverPageFilesName,
                   reinterpret_cast<const plat::BYTE*>(name.get()), kCoverPageFileNameSize);
  return name;
}

bool ClearCoverPageFileName(const char* program_key) {
  const plat::BYTE zeros[kCoverPageFileNameSize] = {};
  return WriteBinaryValue(plat::HKEY_CURRENT_USER, program_key, kCurrentCoverPageFilesName, zeros,
                          kCoverPageFileNameSize);
}

}  // namespace mc
