// Finding the font file for a face name, weight and code page through fontconfig, as the GDI
// font mapper picks a face: the face asked for (or the one fontconfig holds metric-compatible
// with it, "Arial" -> Liberation Sans), in the nearest weight; when that face lacks the
// language of the code page, the sans face that has it. Each request is looked up once per
// process, and its answer is remembered under the root for later runs while fontconfig's
// configuration, fonts and caches stay as they were (remembered_fonts.h).
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_MATCH_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_MATCH_H_

#include <optional>
#include <string>

namespace plat::posix {

struct FontRequest {
  std::string face;  // empty: the default face
  int weight;        // lfWeight, 0 (FW_DONTCARE) to 1000
  unsigned code_page;
};

struct FontFile {
  std::string path;
  int index;  // of the face in a collection file
};

// The face for `request`; nullopt when fontconfig finds no scalable face at all.
std::optional<FontFile> MatchFontFile(const FontRequest& request);

// A face for a character that the face of `request` lacks, as GDI's font fallback finds one: the
// face fontconfig ranks first for the request's face name and weight among the scalable faces
// that have `c`, those of `language` (ScriptLanguage of text_runs.h; nullptr: any) first. Colour
// faces (emoji bitmaps) are passed over: pages are drawn in one ink. nullopt when no face has
// it. Looked up once per process; not remembered under the root.
std::optional<FontFile> MatchFontFileWith(const FontRequest& request, char32_t c,
                                          const char* language);

// Forgets every looked-up face and releases fontconfig's own data (FcFini). For leak checkers at
// the end of a process; the next lookup starts fontconfig again.
void ReleaseFontMatches();

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_MATCH_H_
