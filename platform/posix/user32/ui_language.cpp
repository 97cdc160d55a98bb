#include "platform/posix/user32/ui_language.h"

#include <memory>
#include <string>

#include "platform/posix/base/ascii_case.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/base/root.h"

namespace plat::posix {
namespace {

// Primary languages by their ISO 639-1 code, with the Windows number of each.
struct Language {
  std::string_view code;
  LanguageId primary;
};
constexpr Language kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"nb", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18},
    {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F},
    {"id", 0x21}, {"uk", 0x22}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27},
    {"vi", 0x2A},
};

// Sublanguages by language and territory (ISO 3166 code); a territory not listed here gives the
// neutral sublanguage.
struct Region {
  std::string_view code;
  std::string_view territory;
  LanguageId sublanguage;
};
constexpr Region kRegions[] = {
    {"zh", "TW", 0x01}, {"zh", "CN", 0x02}, {"zh", "HK", 0x03}, {"zh", "SG", 0x04},
    {"de", "DE", 0x01}, {"de", "CH", 0x02}, {"de", "AT", 0x03}, {"de", "LU", 0x04},
    {"de", "LI", 0x05}, {"en", "US", 0x01}, {"en", "GB", 0x02}, {"en", "AU", 0x03},
    {"en", "CA", 0x04}, {"en", "NZ", 0x05}, {"en", "IE", 0x06}, {"en", "ZA", 0x07},
    {"en", "IN", 0x10}, {"es", "ES", 0x03}, {"es", "MX", 0x02}, {"es", "AR", 0x0B},
    {"es", "CO", 0x09}, {"es", "CL", 0x0D}, {"es", "US", 0x15}, {"fr", "FR", 0x01},
    {"fr", "BE", 0x02}, {"fr", "CA", 0x03}, {"fr", "CH", 0x04}, {"fr", "LU", 0x05},
    {"it", "IT", 0x01}, {"it", "CH", 0x02}, {"ja", "JP", 0x01}, {"ko", "KR", 0x01},
    {"nl", "NL", 0x01}, {"nl", "BE", 0x02}, {"nb", "NO", 0x01}, {"no", "NO", 0x01},
    {"pt", "BR", 0x01}, {"pt", "PT", 0x02}, {"sv", "SE", 0x01}, {"sv", "FI", 0x02},
};

LanguageId MakeLanguage(LanguageId primary, LanguageId sublanguage) {
  return static_cast<LanguageId>((sublanguage << 10) | primary);
}

std::optional<LanguageId> FromNumber(std::string_view text) {
  const std::string digits(text);
  char* end = nullptr;
  const unsigned long value = std::strtoul(digits.c_str(), &end, 0);
  if (end == digits.c_str() || *end != '\0' || value == 0 || value > 0xFFFFFFFFul) {
    return std::nullopt;
  }
  return static_cast<LanguageId>(value & 0xFFFF);
}

std::optional<LanguageId> FromName(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  const std::size_t split = name.find_first_of("_-");
  const std::string_view code = name.substr(0, split);
  const std::string_view territory =
      split == std::string_view::npos ? std::string_view() : name.substr(split + 1);
  for (const Language& language : kLanguages) {
    if (!EqualsIgnoringCase(language.code, code)) continue;
    for (const Region& region : kRegions) {
      if (region.code == language.code && EqualsIgnoringCase(region.territory, territory)) {
        return MakeLanguage(language.primary, region.sublanguage);
      }
    }
    return language.primary;
  }
  return std::nullopt;
}

std::optional<std::string> ConfiguredLocale(const Profile* profile) {
  if (profile == nullptr) return std::nullopt;
  std::optional<std::string> value = profile->Get("System", "Locale");
  if (value && value->empty()) return std::nullopt;
  return value;
}

std::optional<std::string> EnvironmentLocale(const EnvironmentLookup& lookup) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(variable);
    if (value != nullptr && *value != '\0') return std::string(value);
  }
  return std::nullopt;
}

}  // namespace

std::optional<LanguageId> LanguageFromLocaleName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name.front() >= '0' && name.front() <= '9') return FromNumber(name);
  return FromName(name);
}

LanguageId UiLanguageOf(const Profile* system_ini, const EnvironmentLookup& variable) {
  std::optional<std::string> name = ConfiguredLocale(system_ini);
  if (!name) name = EnvironmentLocale(variable);
  if (!name) return kLanguageEnglishUs;
  return LanguageFromLocaleName(*name).value_or(kLanguageEnglishUs);
}

LanguageId UserUiLanguage() { return CurrentMachine().ui_language; }

}  // namespace plat::posix
