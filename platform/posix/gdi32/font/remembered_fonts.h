// The font answers a run remembers for the next ones, as Windows keeps face names and their files
// in its registry: <root>/fonts.cache, text, one line each --
//   makecover-fonts 1
//   env\tNAME[\tVALUE]                       the state the answers hold for (font_lookup_state.h)
//   path\tSTAMP\tPATH
//   face\tFACE\tWEIGHT\tCODE_PAGE\tINDEX\tFILE  a request and the face file it found
//   none\tFACE\tWEIGHT\tCODE_PAGE             a request that found no face
// FACE is the folded (lower-case) face name. The file is outside input: it is read bounded, and
// a file that does not parse in full, or whose state is not the state now, is not used.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_REMEMBERED_FONTS_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_REMEMBERED_FONTS_H_

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/posix/gdi32/font/font_match.h"

namespace plat::posix {

// A request as looked up: the folded face name, weight (0 to 1000) and code page.
using FontRequestKey = std::tuple<std::string, int, unsigned>;
using FontAnswers = std::map<FontRequestKey, std::optional<FontFile>>;

struct RememberedFonts {
  std::vector<std::string> state;  // the env and path lines, in order
  std::vector<std::string> paths;  // the paths of the path lines
  FontAnswers answers;
};

constexpr std::size_t kMaxRememberedFontBytes = 256u * 1024u;

// The file's text; answers whose face or file name holds a tab or line break are left out.
std::string FormatRememberedFonts(const std::vector<std::string>& state,
                                  const FontAnswers& answers);

// The parsed file, or nullopt when any line is malformed.
std::optional<RememberedFonts> ParseRememberedFonts(std::string_view text);

// The answers in the file at `path` when it parses and its state is the state now; else empty.
FontAnswers ReadRememberedFonts(const std::string& path);

// Writes the answers with the state now of fontconfig's files (fontconfig must be running);
// the file appears whole or not at all. Failures are ignored: the next run looks up again.
void WriteRememberedFonts(const std::string& path, const FontAnswers& answers);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_REMEMBERED_FONTS_H_
