#include "store/program_key.h"

#include "store/narrow_text.h"

namespace mc {
namespace {
char g_program_key[kProgramKeySize] = {};
}  // namespace

bool SetProgramKey(std::string_view printer_name) {
  if (printer_name.find_first_not_of('\\') == std::string_view::npos) {
    g_program_key[0] = '\0';
    return false;  // the registry would open "SoftWare\ORVEL" itself
  }
  return mc::JoinText(g_program_key, sizeof g_program_key, {kProgramKeyBase, printer_name});
}

const char* ProgramKey() { return g_program_key; }

}  // namespace mc
