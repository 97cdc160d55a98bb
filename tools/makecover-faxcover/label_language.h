// The language of makecover-faxcover's labels, chosen as gettext chooses the language of
// messages: the first non-empty of LC_ALL, LC_MESSAGES and LANG is the locale; for the locales
// "C" and "POSIX" (and none) the labels are English and LANGUAGE is not read; otherwise the
// first entry of LANGUAGE (a list separated by ':') that is a language of the label libraries,
// else the locale's own language when it is one, else English.
#ifndef MAKECOVER_TOOLS_FAXCOVER_LABEL_LANGUAGE_H_
#define MAKECOVER_TOOLS_FAXCOVER_LABEL_LANGUAGE_H_

#include <string>
#include <string_view>

#include "platform/posix/base/root.h"

namespace mc::tools {

// The languages of the label libraries.
constexpr std::string_view kLabelLanguages[] = {"en", "de", "fr", "es", "ja"};

// The chosen language: its two letters and the locale name it came from (for the emulation's
// interface language; "en" when it came from no name).
struct LabelLanguage {
  std::string language = "en";
  std::string locale_name = "en";
};

LabelLanguage ChooseLabelLanguage(const plat::posix::EnvironmentLookup& variable);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_LABEL_LANGUAGE_H_
