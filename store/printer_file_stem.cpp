#include "store/printer_file_stem.h"

namespace mc {

bool PrinterFileStem(std::string_view printer_name, char* stem, std::size_t room) {
  if (room == 0) return false;
  if (printer_name.size() >= room) {
    stem[0] = '\0';
    return false;
  }
  for (std::size_t i = 0; i < printer_name.size(); ++i) {
    const char c = printer_name[i];
    stem[i] = (c == '\\' || c == '/' || c == ':') ? '_' : c;
  }
  stem[printer_name.size()] = '\0';
  return true;
}

}  // namespace mc
