#include "platform/posix/user32/load_string.h"

#include <cstring>

#include "platform/posix/base/last_error.h"
#include "platform/posix/kernel32/code_page.h"
#include "platform/posix/kernel32/module.h"
#include "platform/posix/user32/string_table.h"
#include "platform/posix/user32/ui_language.h"
#include "platform/posix/user32/wide_to_code_page.h"

namespace plat::posix {
namespace {

constexpr DWORD kErrorResourceNameNotFound = 1814;

}  // namespace

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  buffer[0] = '\0';
  const ModuleObject* module = FindModule(instance);
  std::optional<std::u16string> text;
  if (module != nullptr && module->image()) {
    text = FindString(*module->image(), id, UserUiLanguage());
  }
  if (!text || text->empty()) {
    SetError(kErrorResourceNameNotFound);
    return 0;
  }
  const std::string narrow =
      WideToCodePage(*text, SystemCodePage(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, narrow.data(), narrow.size());
  buffer[narrow.size()] = '\0';
  return static_cast<int>(narrow.size());
}

}  // namespace plat::posix
