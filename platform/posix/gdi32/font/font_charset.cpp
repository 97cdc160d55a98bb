/*
 * Two short tables searched from the front and joined by the code page: what CharsetCodePage gives
 * for a character set is what CodePageLanguage takes. RUSSIAN_CHARSET gives 1251, and 1251 gives
 * "ru".
 */
#include "platform/posix/gdi32/font/font_charset.h"

#include "platform/posix/kernel32/code_page.h"

namespace plat::posix {
namespace {

struct CharsetEntry {
  BYTE charset;
  unsigned code_page;
};

constexpr CharsetEntry kCharsets[] = {
    {SHIFTJIS_CHARSET, 932},    {HANGUL_CHARSET, 949},  {GB2312_CHARSET, 936},
    {CHINESEBIG5_CHARSET, 950}, {GREEK_CHARSET, 1253},  {TURKISH_CHARSET, 1254},
    {HEBREW_CHARSET, 1255},     {ARABIC_CHARSET, 1256}, {BALTIC_CHARSET, 1257},
    {RUSSIAN_CHARSET, 1251},    {THAI_CHARSET, 874},    {EASTEUROPE_CHARSET, 1250},
};

struct LanguageEntry {
  unsigned code_page;
  const char* language;
};

// Holds the same code pages as kCharsets. One added there alone would have no language here, and
// font matching would then not check that a face covers it.
constexpr LanguageEntry kLanguages[] = {
    {932, "ja"},  {949, "ko"},  {936, "zh-cn"}, {950, "zh-tw"}, {1253, "el"}, {1254, "tr"},
    {1255, "he"}, {1256, "ar"}, {1257, "lt"},   {1251, "ru"},   {874, "th"},  {1250, "pl"},
};

}  // namespace

unsigned CharsetCodePage(BYTE charset) {
  for (const CharsetEntry& entry : kCharsets) {
    if (entry.charset == charset) return entry.code_page;
  }
  return SystemCodePage();
}

const char* CodePageLanguage(unsigned cp) {
  for (const LanguageEntry& entry : kLanguages) {
    if (entry.code_page == cp) return entry.language;
  }
  return nullptr;
}

}  // namespace plat::posix
