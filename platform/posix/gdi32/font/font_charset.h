// What a font's character set (lfCharSet) means for its text: the code page narrow text in that
// font is decoded with, and the language a face must cover to show it.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_CHARSET_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_CHARSET_H_

#include "platform/platform.h"

namespace plat::posix {

// The code page of `charset`: the system code page for ANSI_CHARSET, DEFAULT_CHARSET and any
// character set without a code page of its own (SYMBOL_CHARSET, OEM and unknown values).
unsigned CharsetCodePage(BYTE charset);

// The fontconfig language (RFC 3066 tag) whose characters code page `cp` holds beyond the Latin
// ones every face has; nullptr for the Western code pages and UTF-8.
const char* CodePageLanguage(unsigned cp);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_CHARSET_H_
