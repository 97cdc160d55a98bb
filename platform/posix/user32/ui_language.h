// The user's interface language in the Linux emulation: the language in which LoadStringA
// looks for a string first.
//
// It is taken from, in this order: the value Locale in section [System] of
// $MAKECOVER_ROOT/system.ini, else the first non-empty of the environment variables LC_ALL,
// LC_MESSAGES and LANG (as POSIX picks the locale of messages), else English (United States).
// A name that is not understood, and the locales "C" and "POSIX", also give English (United
// States).
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_UI_LANGUAGE_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_UI_LANGUAGE_H_

#include <optional>
#include <string_view>

#include "platform/posix/base/root.h"
#include "platform/posix/kernel32/profile_reader.h"
#include "platform/posix/user32/string_table.h"

namespace plat::posix {

// The Windows language of a locale name: a POSIX name "language[_TERRITORY][.codeset][@modifier]"
// ("ja_JP.UTF-8", "de_AT@euro"), a Windows name "language-REGION" ("pt-BR"), or a Windows locale
// number in decimal or 0x-hex ("1041", "0x0411"). A language known without its territory (or
// with one that has no Windows sublanguage here) gives the language with a neutral
// sublanguage. nullopt when the language is not known, for "C" and "POSIX", and for empty text.
std::optional<LanguageId> LanguageFromLocaleName(std::string_view name);

// The current machine's (machine.h).
LanguageId UserUiLanguage();

// The user's language as described above, from the root's parsed system.ini (null when missing
// or unreadable) and the environment; read once, when a machine is built.
LanguageId UiLanguageOf(const Profile* system_ini, const EnvironmentLookup& variable);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_UI_LANGUAGE_H_
