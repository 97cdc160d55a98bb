#include "platform/posix/kernel32/system_locale.h"

#include <optional>
#include <string>

#include "platform/posix/base/machine.h"

namespace plat::posix {
namespace {

const LocaleFormats* LocaleOfSystemIni(const Profile* profile) {
  if (profile == nullptr) return nullptr;
  const std::optional<std::string_view> name = profile->Find("System", "Locale");
  return name ? FindLocale(*name) : nullptr;
}

const LocaleFormats* LocaleOfEnvironment(const EnvironmentLookup& lookup) {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = lookup(variable);
    if (value != nullptr && *value != '\0') return LocaleOfPosixName(value);
  }
  return nullptr;
}

}  // namespace

const LocaleFormats* LocaleOfPosixName(std::string_view posix_name) {
  // language[_territory][.codeset][@modifier]
  const std::size_t end = posix_name.find_first_of(".@");
  return FindLocale(posix_name.substr(0, end));
}

const LocaleFormats& SystemLocaleOf(const Profile* system_ini, const EnvironmentLookup& variable) {
  if (const LocaleFormats* locale = LocaleOfSystemIni(system_ini)) return *locale;
  if (const LocaleFormats* locale = LocaleOfEnvironment(variable)) return *locale;
  return DefaultLocale();
}

const LocaleFormats& SystemLocale() {
  const LocaleFormats* locale = CurrentMachine().locale;
  return locale != nullptr ? *locale : DefaultLocale();
}

}  // namespace plat::posix
