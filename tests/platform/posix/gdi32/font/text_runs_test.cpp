// The layout of complex text: which characters need it, the direction runs in visual order
// (GNU FriBidi), and HarfBuzz's shaping of small strings in faces Debian ships (fonts-noto-core,
// fonts-dejavu-core); then the same through a realised font, as TextOutA and
// GetTextExtentPoint32A use it.
#include "platform/posix/gdi32/font/text_runs.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/gdi32/font/font_face.h"
#include "platform/posix/gdi32/font/font_match.h"
#include "tests/support/temp_root.h"

namespace {

using plat::posix::DirectionRun;
using plat::posix::NeedsShaping;
using plat::posix::RealizedFont;
using plat::posix::ShapedGlyph;
using plat::posix::ShapeRun;
using plat::posix::VisualRuns;

TEST(TextRunsTest, OnlyComplexScriptsMarksAndRightToLeftTextNeedShaping) {
  struct Case {
    char32_t c;
    bool shaped;
  };
  const Case cases[] = {
      {U'a', false},          {U'\u00e9', false}, {U'\u0141', false},  // a é Ł
      {U'\u03a9', false},     {U'\u0416', false}, {U'\u5c71', false},  // Ω Ж 山
      {U'\u30a2', false},     {U'\uac00', false}, {U'\u00ad', false},  // ア 가, the soft hyphen
      {U'\U0001F600', false}, {U'\ue000', false},                      // an emoji, private use
      {U'\u05d0', true},      {U'\u0628', true},  {U'\u0915', true},   // א ب क
      {U'\u0e01', true},      {U'\u0301', true},  {U'\u200f', true},  // ก, a combining acute, RLM
      {U'\u200d', true},      {U'\u0660', true},                      // ZWJ, Arabic-Indic zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(NeedsShaping(c.c), c.shaped);
  }
  EXPECT_FALSE(NeedsShaping(U"TELEFAX Łukasz Müller 山田 Ωmega"));
  EXPECT_TRUE(NeedsShaping(U"To: \u05e9\u05dc\u05d5\u05dd"));
}

// Hebrew letters are R, digits EN: inside Hebrew the number stays left to right and the
// blanks around it go with the Hebrew; blanks at the line's end go back to the base level.
TEST(TextRunsTest, RunsInVisualOrderOnALeftToRightLine) {
  struct Case {
    std::u32string text;
    std::vector<DirectionRun> runs;
  };
  const Case cases[] = {
      {U"abc", {{0, 3, false}}},
      {U"\u05d0\u05d1\u05d2", {{0, 3, true}}},
      {U"\u05d0\u05d1\u05d2 123 \u05d3\u05d4", {{7, 3, true}, {4, 3, false}, {0, 4, true}}},
      {U"\u05d0\u05d1\u05d2 123", {{4, 3, false}, {0, 4, true}}},
      {U"To: \u05d0\u05d1", {{0, 4, false}, {4, 2, true}}},
      {U"ab \u05d0\u05d1 cd", {{0, 3, false}, {3, 2, true}, {5, 3, false}}},
      {U"\u05d0\u05d1 ", {{0, 2, true}, {2, 1, false}}},
      {U"\u0645\u062d\u0645\u062f \u0639\u0644\u064a", {{0, 8, true}}},
      {U"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    const std::vector<DirectionRun> runs = VisualRuns(c.text);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].start, c.runs[i].start) << i;
      EXPECT_EQ(runs[i].length, c.runs[i].length) << i;
      EXPECT_EQ(runs[i].right_to_left, c.runs[i].right_to_left) << i;
    }
  }
}

struct HbFontRelease {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
using HbFont = std::unique_ptr<hb_font_t, HbFontRelease>;

// HarfBuzz's font at its units per em of the face fontconfig gives for `language`.
HbFont FontFor(const char* language) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  FcPatternGetString(match, FC_FILE, 0, &file);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  hb_blob_t* blob = hb_blob_create_from_file(reinterpret_cast<const char*>(file));
  FcPatternDestroy(match);
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
  hb_blob_destroy(blob);
  HbFont font(hb_font_create(face));
  hb_face_destroy(face);
  return font;
}

std::vector<std::uint32_t> Clusters(const std::vector<ShapedGlyph>& glyphs) {
  std::vector<std::uint32_t> clusters;
  for (const ShapedGlyph& g : glyphs) clusters.push_back(g.cluster);
  return clusters;
}

std::vector<ShapedGlyph> ShapeLine(hb_font_t* font, std::u32string_view text) {
  std::vector<ShapedGlyph> line;
  for (const DirectionRun& run : VisualRuns(text)) {
    const auto glyphs = ShapeRun(font, text, run.start, run.length, run.right_to_left, true);
    line.insert(line.end(), glyphs.begin(), glyphs.end());
  }
  return line;
}

// "אבג 123": the number left to right at the left, the letters right to left after it.
TEST(TextRunsTest, HebrewWithDigitsLiesRightToLeftWithTheNumberLeftToRight) {
  const HbFont font = FontFor("he");
  ASSERT_TRUE(font);
  const std::vector<ShapedGlyph> line = ShapeLine(font.get(), U"\u05d0\u05d1\u05d2 123");
  EXPECT_EQ(Clusters(line), (std::vector<std::uint32_t>{4, 5, 6, 3, 2, 1, 0}));
  for (const ShapedGlyph& g : line) {
    EXPECT_NE(g.glyph, 0u) << g.cluster;
    EXPECT_GT(g.x_advance, 0) << g.cluster;
  }
}

// A letter joined on both sides, on one and alone takes four forms; alone it is as if isolated.
TEST(TextRunsTest, ArabicJoiningFormsDifferFromTheIsolatedForm) {
  const HbFont font = FontFor("ar");
  ASSERT_TRUE(font);
  const std::u32string beh = U"\u0628";
  const std::vector<ShapedGlyph> alone = ShapeRun(font.get(), beh, 0, 1, true, true);
  ASSERT_EQ(alone.size(), 1u);
  const std::u32string three = U"\u0628\u0628\u0628";
  const std::vector<ShapedGlyph> joined = ShapeRun(font.get(), three, 0, 3, true, true);
  ASSERT_EQ(joined.size(), 3u);
  // Right to left: the final form is leftmost, the initial one rightmost.
  EXPECT_EQ(Clusters(joined), (std::vector<std::uint32_t>{2, 1, 0}));
  for (const ShapedGlyph& g : joined) EXPECT_NE(g.glyph, alone[0].glyph) << g.cluster;
  EXPECT_NE(joined[0].glyph, joined[1].glyph);
  EXPECT_NE(joined[1].glyph, joined[2].glyph);
  EXPECT_NE(joined[0].glyph, joined[2].glyph);
  // The context joins too: the middle letter shaped alone, with its neighbours as context.
  const std::vector<ShapedGlyph> middle = ShapeRun(font.get(), three, 1, 1, true, true);
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_EQ(middle[0].glyph, joined[1].glyph);
}

// क + ि: the vowel sign is drawn left of the consonant it follows, both one cluster; क्ष (ka,
// virama, ssa) is one conjunct glyph.
TEST(TextRunsTest, DevanagariClustersReorderAndJoin) {
  const HbFont font = FontFor("hi");
  ASSERT_TRUE(font);
  const std::u32string ka = U"\u0915";
  const std::vector<ShapedGlyph> consonant = ShapeRun(font.get(), ka, 0, 1, false, true);
  ASSERT_EQ(consonant.size(), 1u);
  const std::u32string ki = U"\u0915\u093f";
  const std::vector<ShapedGlyph> syllable = ShapeRun(font.get(), ki, 0, 2, false, true);
  ASSERT_EQ(syllable.size(), 2u);
  EXPECT_EQ(syllable[1].glyph, consonant[0].glyph);  // the consonant second, on the right
  EXPECT_NE(syllable[0].glyph, consonant[0].glyph);
  EXPECT_EQ(Clusters(syllable), (std::vector<std::uint32_t>{0, 0}));
  const std::u32string ksha = U"\u0915\u094d\u0937";
  EXPECT_EQ(ShapeRun(font.get(), ksha, 0, 3, false, true).size(), 1u);
}

plat::LOGFONTA Arial(plat::LONG height) {
  plat::LOGFONTA logfont{};
  logfont.lfHeight = height;
  logfont.lfWeight = 400;
  std::strncpy(logfont.lfFaceName, "Arial", sizeof logfont.lfFaceName - 1);
  return logfont;
}

// Columns of a drawn line that hold ink.
std::vector<bool> InkColumns(const RealizedFont& font, const std::string& utf8, int width) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, 80);
  cairo_t* cr = cairo_create(surface);
  font.Draw(cr, 0, 10, utf8);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<bool> columns(static_cast<std::size_t>(width), false);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < width; ++x) {
      if (data[y * stride + x] > 0) columns[static_cast<std::size_t>(x)] = true;
    }
  }
  cairo_surface_destroy(surface);
  return columns;
}

class ShapedFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(root_ / "system.ini") << "[System]\nCodePage=65001\n";
    root_.Reload();
  }
  void TearDown() override { RealizedFont::ReleaseAll(); }
  mctest::TempRoot root_;
};

// In the UTF-8 code page an "Arial" (Liberation Sans) line of any script: each script's
// characters come from a face that has them, the extent is the laid-out advance and the ink
// lies within it; a character no face has is a box, never nothing.
TEST_F(ShapedFontTest, AnyScriptMeasuresAndDrawsWithinItsExtent) {
  const auto font = RealizedFont::Realize(Arial(-30));
  const char* texts[] = {
      "\xd9\x85\xd8\xad\xd9\x85\xd8\xaf \xd8\xb9\xd9\x84\xd9\x8a",     // محمد علي
      "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 2024",                         // שלום 2024
      "\xe0\xa4\x95\xe0\xa5\x8d\xe0\xa4\xb7\xe0\xa4\xbf",              // क्षि
      "\xe0\xb8\xaa\xe0\xb8\xa1\xe0\xb8\x8a\xe0\xb8\xb2\xe0\xb8\xa2",  // สมชาย
      "Nguye\xcc\x82\xcc\x83n",                                        // Nguyễn, marks apart
      "M\xc3\xbcller \xe5\xb1\xb1\xe7\x94\xb0",                        // Müller 山田
      "\xf0\x9f\x98\x80",                                              // 😀
      "\xee\x80\x80",                                                  // private use
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const plat::SIZE size = font->Measure(text);
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(size.cy, font->height());
    const std::vector<bool> ink = InkColumns(*font, text, 600);
    const auto first = std::find(ink.begin(), ink.end(), true);
    ASSERT_NE(first, ink.end());
    const auto last = std::find(ink.rbegin(), ink.rend(), true);
    EXPECT_LT(ink.rend() - last, size.cx + 3);  // a glyph may overhang its advance a little
  }
}

// Whether the face in `file` maps `c` to a glyph, as fontconfig's character set of it says.
bool FaceHas(const plat::posix::FontFile& file, char32_t c) {
  FcPattern* query = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.path.c_str()),
                                     static_cast<unsigned>(file.index), nullptr, nullptr);
  if (query == nullptr) return false;
  FcCharSet* characters = nullptr;
  const bool has = FcPatternGetCharSet(query, FC_CHARSET, 0, &characters) == FcResultMatch &&
                   FcCharSetHasChar(characters, static_cast<FcChar32>(c)) == FcTrue;
  FcPatternDestroy(query);
  return has;
}

// The face for a character the asked face lacks has it; a character no face has gives none.
TEST_F(ShapedFontTest, AFaceIsFoundForEveryCharacterSomeFaceHas) {
  const plat::posix::FontRequest arial{"Arial", 400, 65001};
  struct Case {
    char32_t c;
    const char* language;
  };
  const Case cases[] = {{U'ب', "ar"},     {U'क', "hi"},    {U'ก', "th"},
                        {U'山', nullptr}, {U'😀', nullptr}, {U'☎', nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    const auto file = plat::posix::MatchFontFileWith(arial, c.c, c.language);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(FaceHas(*file, c.c)) << file->path;
  }
  EXPECT_FALSE(plat::posix::MatchFontFileWith(arial, U'', nullptr).has_value());
}

// A conjunct and joined letters measure as laid out, not as the characters' own glyphs summed;
// text that needs no shaping keeps GDI's sum of advances (kLine's width as under Wine).
TEST_F(ShapedFontTest, ExtentsMeasureTheShapedText) {
  const auto font = RealizedFont::Realize(Arial(-30));
  const plat::LONG ksha = font->Measure("\xe0\xa4\x95\xe0\xa5\x8d\xe0\xa4\xb7").cx;  // क्ष
  const plat::LONG ka = font->Measure("\xe0\xa4\x95").cx;
  const plat::LONG ssa = font->Measure("\xe0\xa4\xb7").cx;
  EXPECT_GT(ksha, 0);
  EXPECT_LT(ksha, ka + ssa);
  EXPECT_EQ(font->Measure("TELEFAX Anna Schmidt").cx, 329);
}

}  // namespace
