#include "platform/posix/kernel32/system_locale.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/posix/base/root.h"
#include "platform/posix/kernel32/profile_cache.h"

namespace plat::posix {
namespace {

const LocaleFormats* LocaleOfSystemIni() {
  const std::shared_ptr<const Profile> profile = CachedProfile(UnderRoot("system.ini"));
  if (!profile) return nullptr;
  const std::optional<std::string_view> name = profile->Find("System", "Locale");
  return name ? FindLocale(*name) : nullptr;
}

const LocaleFormats* LocaleOfEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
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

const LocaleFormats& SystemLocale() {
  if (const LocaleFormats* locale = LocaleOfSystemIni()) return *locale;
  if (const LocaleFormats* locale = LocaleOfEnvironment()) return *locale;
  return DefaultLocale();
}

}  // namespace plat::posix
