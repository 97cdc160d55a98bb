/*
 * Finds the font file for a request and starts fontconfig only when no earlier answer serves.
 * MatchFontFile looks in this process's answers, then in those remembered from earlier runs, and
 * last asks fontconfig through LookUp. MatchFontFileWith finds a face for a single character and
 * keeps its answers in memory only. Both fold the request first and hold match_mutex to the end,
 * which guards the caches as well as the fontconfig calls; ReleaseFontMatches empties the caches
 * and shuts fontconfig down.
 */
#include "platform/posix/gdi32/font/font_match.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <tuple>

#include "platform/posix/base/ascii_case.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/base/memory_headroom.h"
#include "platform/posix/gdi32/font/font_charset.h"
#include "platform/posix/gdi32/font/font_handles.h"
#include "platform/posix/gdi32/font/remembered_fonts.h"

namespace plat::posix {
namespace {

// The face an empty face name stands for, as the mapper's default sans face.
constexpr char kDefaultFace[] = "Arial";
constexpr char kFallbackFamily[] = "sans-serif";

std::mutex match_mutex;
// A stored nullopt is an answer as well: nothing was found, and the request is not looked up
// again.
FontAnswers matches;
// The faces found for characters others lack, by face name, weight and character.
std::map<std::tuple<std::string, int, char32_t>, std::optional<FontFile>> fallbacks;

// The answers of earlier runs (remembered_fonts.h), read at the first request that the process
// has not looked up yet, and read again when the root changes.
struct Remembered {
  bool read = false;
  std::string path;
  FontAnswers answers;
};
Remembered remembered;

const FcChar8* FcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// fontconfig does not survive an allocation that fails while it loads its configuration and
// caches (it crashes or spins): it is started only with memory to spare (memory_headroom.h), else
// the lookup fails as an allocation does, and its answer is not remembered.
void StartFontconfig() {
  // The headroom is tested first, so that FcInit does not run at all without it. The exception
  // leaves the callers before they store anything.
  if (!HasMemoryHeadroom() || FcInit() != FcTrue) throw std::bad_alloc();
}

// The steps must keep this order: the configuration's rules (aliases such as those for Arial) act
// on the pattern, then the defaults fill what is still unset, then the match is made. FcFontMatch
// returns the nearest font, which may lack the family, weight or language asked for, so the caller
// has to check what it got.
FcPatternHandle BestMatch(const std::string& family, int weight, const char* language) {
  FcPatternHandle pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  FcPatternAddString(pattern.get(), FC_FAMILY, FcText(family.c_str()));
  // fontconfig has a weight scale of its own: 400 becomes 80 and 700 becomes 200.
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (language != nullptr) FcPatternAddString(pattern.get(), FC_LANG, FcText(language));
  if (FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern) == FcFalse) return nullptr;
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return FcPatternHandle(FcFontMatch(nullptr, pattern.get(), &result));
}

// With no language to cover, any match will do. A font that lists no languages fails; one for the
// same language in another territory passes.
bool CoversLanguage(const FcPattern* match, const char* language) {
  if (language == nullptr) return true;
  FcLangSet* languages = nullptr;
  if (FcPatternGetLangSet(match, FC_LANG, 0, &languages) != FcResultMatch) return false;
  return FcLangSetHasLang(languages, FcText(language)) != FcLangDifferentLang;
}

std::optional<FontFile> FileOf(const FcPattern* match) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
    return std::nullopt;
  }
  int index = 0;
  // The index selects a face within a collection; a pattern without one means the first.
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  return FontFile{reinterpret_cast<const char*>(file), index};
}

std::optional<FontFile> LookUp(const FontRequest& request) {
  StartFontconfig();
  const char* language = CodePageLanguage(request.code_page);
  // Weight 0 is FW_DONTCARE and is matched as normal weight.
  const int weight = request.weight == 0 ? 400 : request.weight;
  FcPatternHandle match = BestMatch(request.face, weight, language);
  if (!match || !CoversLanguage(match.get(), language)) {
    // The sans match is taken without a check of its own coverage. If there is none, the first
    // match stays even though it lacks the language: some face is better than no face.
    FcPatternHandle other = BestMatch(kFallbackFamily, weight, language);
    if (other) match = std::move(other);
  }
  if (!match) return std::nullopt;
  return FileOf(match.get());
}

bool HasCharacter(const FcPattern* font, char32_t c) {
  FcCharSet* characters = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
         FcCharSetHasChar(characters, static_cast<FcChar32>(c)) == FcTrue;
}

bool IsColour(const FcPattern* font) {
  FcBool colour = FcFalse;
  return FcPatternGetBool(font, FC_COLOR, 0, &colour) == FcResultMatch && colour == FcTrue;
}

bool IsScalable(const FcPattern* font) {
  FcBool scalable = FcFalse;
  return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable == FcTrue;
}

struct FcCharSetRelease {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
struct FcFontSetRelease {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// The character set, scalable and colour entries of the pattern only influence the order of the
// sorted list and exclude nothing. Each font is therefore tested in turn, and the first scalable
// one without colour that has the character wins, being the nearest to the face asked for.
std::optional<FontFile> LookUpCharacter(const FontRequest& request, char32_t c,
                                        const char* language) {
  StartFontconfig();
  FcPatternHandle pattern(FcPatternCreate());
  const std::unique_ptr<FcCharSet, FcCharSetRelease> wanted(FcCharSetCreate());
  if (!pattern || !wanted) return std::nullopt;
  FcCharSetAddChar(wanted.get(), static_cast<FcChar32>(c));
  FcPatternAddString(pattern.get(), FC_FAMILY, FcText(request.face.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                      FcWeightFromOpenType(request.weight == 0 ? 400 : request.weight));
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcPatternAddBool(pattern.get(), FC_COLOR, FcFalse);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
  if (language != nullptr) FcPatternAddString(pattern.get(), FC_LANG, FcText(language));
  if (FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern) == FcFalse) return std::nullopt;
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // Sorted without trimming: trimming drops fonts that add no characters to those before them, and
  // so could drop a usable font because a colour font the loop rejects comes earlier.
  const std::unique_ptr<FcFontSet, FcFontSetRelease> sorted(
      FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return std::nullopt;
  for (int i = 0; i < sorted->nfont; ++i) {
    const FcPattern* font = sorted->fonts[i];
    if (HasCharacter(font, c) && IsScalable(font) && !IsColour(font)) return FileOf(font);
  }
  return std::nullopt;
}

}  // namespace

std::optional<FontFile> MatchFontFileWith(const FontRequest& request, char32_t c,
                                          const char* language) {
  // Folding makes equal requests share one entry: "ARIAL" and "arial" are one face, and a weight
  // of 1200 becomes 1000.
  std::string face = request.face.empty() ? std::string(kDefaultFace) : request.face;
  std::transform(face.begin(), face.end(), face.begin(), AsciiLower);
  const FontRequest folded{face, std::clamp(request.weight, 0, 1000), request.code_page};
  const std::lock_guard<std::mutex> lock(match_mutex);
  auto key = std::make_tuple(folded.face, folded.weight, c);
  if (const auto found = fallbacks.find(key); found != fallbacks.end()) return found->second;
  std::optional<FontFile> answer = LookUpCharacter(folded, c, language);
  return fallbacks.emplace(std::move(key), std::move(answer)).first->second;
}

std::optional<FontFile> MatchFontFile(const FontRequest& request) {
  std::string face = request.face.empty() ? std::string(kDefaultFace) : request.face;
  std::transform(face.begin(), face.end(), face.begin(), AsciiLower);
  const FontRequest folded{face, std::clamp(request.weight, 0, 1000), request.code_page};
  const std::lock_guard<std::mutex> lock(match_mutex);
  FontRequestKey key{folded.face, folded.weight, folded.code_page};
  if (const auto found = matches.find(key); found != matches.end()) return found->second;
  const std::string& path = CurrentMachine().font_cache;
  // Read once for each path in use; another path replaces the remembered answers, so those of the
  // former root are not written into the new file.
  if (!remembered.read || remembered.path != path) {
    remembered = Remembered{true, path, path.empty() ? FontAnswers{} : ReadRememberedFonts(path)};
  }
  // An answer from an earlier run is copied into `matches`, and fontconfig is not started for it.
  if (const auto known = remembered.answers.find(key); known != remembered.answers.end()) {
    return matches.emplace(std::move(key), known->second).first->second;
  }
  std::optional<FontFile> answer = LookUp(folded);
  // Added before the write, which is given the whole map and not just the new answer. The key is
  // copied here because it is still needed below, where it is moved.
  remembered.answers[key] = answer;
  if (!path.empty()) WriteRememberedFonts(path, remembered.answers);
  return matches.emplace(std::move(key), std::move(answer)).first->second;
}

// Resetting `remembered` makes the next request read the file again. FcFini comes last and under
// the lock: the pattern and set handles in use here are local to lookups made under the same lock,
// so none is alive when fontconfig frees its data.
void ReleaseFontMatches() {
  const std::lock_guard<std::mutex> lock(match_mutex);
  matches.clear();
  fallbacks.clear();
  remembered = Remembered{};
  FcFini();
}

}  // namespace plat::posix
