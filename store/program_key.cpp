#include "store/program_key.h"

#include "store/narrow_text.h"

namespace mc {

bool FormProgramKey(std::string_view printer_name, ProgramKeyText& key) {
  if (printer_name.find_first_not_of('\\') == std::string_view::npos) {
    key[0] = '\0';
    return false;  // the registry would open "SoftWare\ORVEL" itself
  }
  return mc::JoinText(key, sizeof key, {kProgramKeyBase, printer_name});
}

}  // namespace mc
