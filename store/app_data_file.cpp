#include "store/app_data_file.h"

#include "platform/platform.h"
#include "store/narrow_text.h"
#include "store/printer_file_stem.h"

namespace mc {

bool AppDataFilePath(std::string_view printer_name, std::string_view suffix, AppDataPath& path) {
  path[0] = '\0';
  char folder[kAppDataPathSize] = {};
  if (plat::SHGetFolderPathA(nullptr, plat::CSIDL_APPDATA, nullptr, plat::SHGFP_TYPE_CURRENT,
                             folder) != plat::S_OK ||
      folder[0] == '\0') {
    return false;
  }
  folder[kAppDataPathSize - 1] = '\0';  // a folder the system left unended is cut, never overrun
  char stem[kAppDataPathSize] = {};
  if (!PrinterFileStem(printer_name, stem, sizeof stem)) return false;
  return JoinText(path, sizeof path, {folder, "\\", stem, suffix});
}

}  // namespace mc
