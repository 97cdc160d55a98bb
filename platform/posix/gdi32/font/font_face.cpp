// Realising a LOGFONTA: the face fontconfig finds for it, at the mapper's size, kept per
// process by face, height, weight and code page.
#include "platform/posix/gdi32/font/font_face.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/posix/base/ascii_case.h"
#include "platform/posix/gdi32/font/faceless_font.h"
#include "platform/posix/gdi32/font/font_cell.h"
#include "platform/posix/gdi32/font/font_charset.h"
#include "platform/posix/gdi32/font/font_file_bytes.h"
#include "platform/posix/gdi32/font/font_file_stream.h"
#include "platform/posix/gdi32/font/font_match.h"
#include "platform/posix/gdi32/font/freetype_font.h"
#include "platform/posix/gdi32/font/freetype_library.h"

namespace plat::posix {
namespace {

// More distinct fonts than a page asks for; past it the cache starts again (fonts still held
// stay alive with their holders).
constexpr std::size_t kMaxRealizedFonts = 256;

constexpr char kFallbackFace[] = "sans-serif";

using RealizedKey = std::tuple<std::string, LONG, int, unsigned>;

std::mutex realized_mutex;
std::map<RealizedKey, std::shared_ptr<const RealizedFont>> realized;
// Every font made, to tell whether any is still held when the libraries are to be given back.
std::vector<std::weak_ptr<const RealizedFont>> made;

// The face name up to its first NUL, never past the field.
std::string FaceName(const LOGFONTA& logfont) {
  const char* name = logfont.lfFaceName;
  const void* end = std::memchr(name, 0, sizeof logfont.lfFaceName);
  const std::size_t length = end != nullptr
                                 ? static_cast<std::size_t>(static_cast<const char*>(end) - name)
                                 : sizeof logfont.lfFaceName;
  std::string face(name, length);
  std::transform(face.begin(), face.end(), face.begin(), AsciiLower);
  return face;
}

std::shared_ptr<const RealizedFont> RealizeNew(const FontRequest& request, LONG height) {
  std::optional<FontFile> file = MatchFontFile(request);
  std::shared_ptr<const RealizedFont> font;
  if (file) font = MakeFreeTypeFont(*file, height, request);
  if (!font && request.face != kFallbackFace) {
    // The face found cannot be read: fontconfig's sans face instead.
    const FontRequest sans{kFallbackFace, request.weight, request.code_page};
    file = MatchFontFile(sans);
    if (file) font = MakeFreeTypeFont(*file, height, sans);
  }
  return font ? font : MakeFacelessFont(height, request.code_page);
}

}  // namespace

std::shared_ptr<const RealizedFont> RealizedFont::Realize(const LOGFONTA& logfont) {
  const int weight = std::clamp(static_cast<int>(logfont.lfWeight), 0, 1000);
  const FontRequest request{FaceName(logfont), weight, CharsetCodePage(logfont.lfCharSet)};
  // lfHeight 0 is the default cell, the same font as that height asked for.
  const LONG height = logfont.lfHeight == 0 ? kDefaultCellHeight : logfont.lfHeight;
  const std::lock_guard<std::mutex> lock(realized_mutex);
  RealizedKey key{request.face, height, request.weight, request.code_page};
  auto found = realized.find(key);
  if (found != realized.end()) return found->second;
  if (realized.size() >= kMaxRealizedFonts) realized.clear();
  std::shared_ptr<const RealizedFont> font = RealizeNew(request, height);
  std::erase_if(made, [](const std::weak_ptr<const RealizedFont>& f) { return f.expired(); });
  made.push_back(font);
  realized.emplace(std::move(key), font);
  return font;
}

void RealizedFont::ReleaseAll() {
  {
    const std::lock_guard<std::mutex> lock(realized_mutex);
    realized.clear();
    // A font still held (by a GDI object that was never deleted) keeps using FreeType, fontconfig
    // and cairo's font caches: they stay until the process ends.
    const bool held =
        std::any_of(made.begin(), made.end(),
                    [](const std::weak_ptr<const RealizedFont>& f) { return !f.expired(); });
    if (held) return;
    made.clear();
  }
  ReleaseFontFileBytes();
  ReleaseOpenFontFiles();
  ReleaseFreeTypeLibrary();
  ReleaseFontMatches();
  cairo_debug_reset_static_data();
}

}  // namespace plat::posix
