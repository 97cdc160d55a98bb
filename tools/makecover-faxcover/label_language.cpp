#include "tools/makecover-faxcover/label_language.h"

#include <optional>

namespace mc::tools {
namespace {

// The label language of a locale name ("de_AT.UTF-8@euro", "ja", "pt_BR"), or none.
std::optional<std::string> LanguageOf(std::string_view name) {
  const std::string_view language = name.substr(0, name.find_first_of("_.@-"));
  for (const std::string_view known : kLabelLanguages) {
    if (language == known) return std::string(known);
  }
  return std::nullopt;
}

}  // namespace

LabelLanguage ChooseLabelLanguage(const plat::posix::EnvironmentLookup& variable) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = variable(name);
    if (value != nullptr && value[0] != '\0') {
      locale = value;
      break;
    }
  }
  const std::string_view plain = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || plain == "C" || plain == "POSIX") return {};
  if (const char* list = variable("LANGUAGE"); list != nullptr) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t end = rest.find(':');
      const std::string_view entry = rest.substr(0, end);
      if (const auto language = LanguageOf(entry)) return {*language, std::string(entry)};
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  if (const auto language = LanguageOf(locale)) return {*language, std::string(locale)};
  return {};
}

}  // namespace mc::tools
