#include "platform/posix/shell32/shell_folder.h"

#include <cstring>
#include <string>

#include "platform/posix/base/machine.h"
#include "platform/posix/base/root.h"

namespace plat::posix {

HRESULT SHGetFolderPathA(HWND /*owner*/, int csidl, HANDLE /*token*/, DWORD /*flags*/, LPSTR path) {
  if (path == nullptr) return E_INVALIDARG;
  path[0] = '\0';
  if ((csidl & ~CSIDL_FLAG_CREATE) != CSIDL_APPDATA) return E_INVALIDARG;
  const std::string& folder = CurrentMachine().app_data;
  if (folder.size() + 1 > MAX_PATH || !EnsureFolder(folder)) return E_FAIL;
  std::memcpy(path, folder.c_str(), folder.size() + 1);
  return S_OK;
}

}  // namespace plat::posix
