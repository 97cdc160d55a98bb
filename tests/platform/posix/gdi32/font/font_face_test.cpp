#include "platform/posix/gdi32/font/font_face.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/temp_root.h"

namespace {

using namespace plat;
constexpr LONG kLongMin = std::numeric_limits<LONG>::min();
constexpr LONG kLongMax = std::numeric_limits<LONG>::max();
using posix::RealizedFont;

constexpr char kLine[] = "TELEFAX Anna Schmidt";

LOGFONTA Font(LONG height, LONG weight, const char* face = "Arial", BYTE charset = ANSI_CHARSET) {
  LOGFONTA logfont{};
  logfont.lfHeight = height;
  logfont.lfWeight = weight;
  logfont.lfCharSet = charset;
  std::strncpy(logfont.lfFaceName, face, sizeof logfont.lfFaceName - 1);
  return logfont;
}

class FontFaceTest : public ::testing::Test {
 protected:
  // fontconfig keeps data of its own that a leak checker sees unless it is released.
  void TearDown() override { RealizedFont::ReleaseAll(); }

  void SystemCodePage(unsigned cp) {
    std::ofstream(root_ / "system.ini") << "[System]\nCodePage=" << cp << "\n";
    root_.Reload();
  }

  mctest::TempRoot root_;
};

// GetTextExtentPoint32A of kLine in Arial on a memory DC under Wine with Liberation Sans, and
// its tmAscent. The cell of a positive height can be a pixel off the height asked for (33, 40,
// 81), and a negative height's ascent and descent are each rounded from the exact scale (-37,
// -92: rounding 26.6 values first would make them a pixel taller).
TEST_F(FontFaceTest, ArialMeasuresAsWineDoes) {
  struct Case {
    LONG height;
    LONG weight;
    LONG cx;
    LONG cy;
    int ascent;
  };
  const Case cases[] = {
      {80, 700, 832, 80, 65},  {96, 700, 996, 96, 78},    {30, 700, 318, 30, 24},
      {-30, 400, 329, 33, 27}, {75, 400, 736, 75, 61},    {42, 400, 414, 42, 34},
      {0, 400, 154, 16, 13},   {16, 700, 164, 16, 13},    {33, 400, 315, 32, 26},
      {40, 400, 394, 41, 33},  {81, 700, 832, 80, 65},    {14, 400, 132, 14, 11},
      {-37, 400, 410, 41, 33}, {-92, 700, 1061, 102, 83}, {1, 400, 16, 1, 1},
      {-16, 400, 177, 17, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + "/" + std::to_string(c.weight));
    const auto font = RealizedFont::Realize(Font(c.height, c.weight));
    const SIZE size = font->Measure(kLine);
    EXPECT_EQ(size.cx, c.cx);
    EXPECT_EQ(size.cy, c.cy);
    EXPECT_EQ(font->height(), c.cy);
    EXPECT_EQ(font->ascent(), c.ascent);
  }
}

TEST_F(FontFaceTest, EmptyTextHasTheCellHeightAndNoWidth) {
  const SIZE size = RealizedFont::Realize(Font(-30, 400))->Measure("");
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 33);
}

TEST_F(FontFaceTest, FontsAreRealisedOncePerFaceHeightWeightAndCharset) {
  const auto font = RealizedFont::Realize(Font(42, 400));
  EXPECT_EQ(RealizedFont::Realize(Font(42, 400, "ARIAL")), font);
  EXPECT_EQ(RealizedFont::Realize(Font(0, 400)), RealizedFont::Realize(Font(16, 400)));
  EXPECT_NE(RealizedFont::Realize(Font(-42, 400)), font);
  EXPECT_NE(RealizedFont::Realize(Font(42, 700)), font);
  EXPECT_NE(RealizedFont::Realize(Font(42, 400, "Arial", GREEK_CHARSET)), font);
}

// The character set's code page decodes the text, and steers the mapper to a face that has its
// characters: ideographs are one em wide in a CJK face, but would measure as Liberation Sans'
// missing-glyph box (0.75 em) in the face asked for.
TEST_F(FontFaceTest, CharsetPicksCodePageAndAFaceWithItsCharacters) {
  struct Case {
    BYTE charset;
    const char* narrow;
    const char* utf8;
  };
  const Case cases[] = {
      {SHIFTJIS_CHARSET, "\x93\xfa\x96\x7b", "\xe6\x97\xa5\xe6\x9c\xac"},  // 日本
      {GB2312_CHARSET, "\xc8\xd5\xb1\xbe", "\xe6\x97\xa5\xe6\x9c\xac"},
      {HANGUL_CHARSET, "\xec\xed\xdc\xe2", "\xe6\x97\xa5\xe6\x9c\xac"},
      {CHINESEBIG5_CHARSET, "\xa4\xe9", "\xe6\x97\xa5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.charset));
    const auto font = RealizedFont::Realize(Font(-40, 400, "Arial", c.charset));
    EXPECT_EQ(font->ToUtf8(c.narrow), c.utf8);
    const LONG characters = static_cast<LONG>(std::strlen(c.narrow) / 2);
    EXPECT_EQ(font->Measure(c.narrow).cx, 40 * characters);
  }
}

TEST_F(FontFaceTest, SingleByteCharsetsDecodeWithTheirCodePage) {
  struct Case {
    BYTE charset;
    unsigned code_page;
    const char* narrow;
    const char* utf8;
  };
  const Case cases[] = {
      {ANSI_CHARSET, 1252, "\xe9\x80", "\xc3\xa9\xe2\x82\xac"},  // é€
      {GREEK_CHARSET, 1253, "\xe1", "\xce\xb1"},                 // α
      {RUSSIAN_CHARSET, 1251, "\xc6", "\xd0\x96"},               // Ж
      {EASTEUROPE_CHARSET, 1250, "\xb9", "\xc4\x85"},            // ą
      {TURKISH_CHARSET, 1254, "\xfe", "\xc5\x9f"},               // ş
      {THAI_CHARSET, 874, "\xa1", "\xe0\xb8\x81"},               // ก
      {BALTIC_CHARSET, 1257, "\xe8", "\xc4\x8d"},                // č
      {ARABIC_CHARSET, 1256, "\xc7", "\xd8\xa7"},                // ا
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    const auto font = RealizedFont::Realize(Font(-30, 400, "Arial", c.charset));
    EXPECT_EQ(font->code_page(), c.code_page);
    EXPECT_EQ(font->ToUtf8(c.narrow), c.utf8);
    EXPECT_GT(font->Measure(c.narrow).cx, 0);
  }
}

TEST_F(FontFaceTest, BytesThatAreNoCharacterBecomeReplacementCharacters) {
  // 0xAA is no character of code page 1253; a Shift-JIS lead byte at the end has no trail.
  EXPECT_EQ(RealizedFont::Realize(Font(-30, 400, "Arial", GREEK_CHARSET))
                ->ToUtf8("a\xaa"
                         "b"),
            "a\xef\xbf\xbd"
            "b");
  EXPECT_EQ(RealizedFont::Realize(Font(-30, 400, "Arial", SHIFTJIS_CHARSET))->ToUtf8("A\x93"),
            "A\xef\xbf\xbd");
}

TEST_F(FontFaceTest, DefaultCharsetFollowsTheSystemCodePage) {
  EXPECT_EQ(RealizedFont::Realize(Font(-40, 400, "Arial", DEFAULT_CHARSET))->code_page(), 1252u);
  SystemCodePage(932);
  const auto font = RealizedFont::Realize(Font(-40, 400, "Arial", DEFAULT_CHARSET));
  EXPECT_EQ(font->code_page(), 932u);
  EXPECT_EQ(font->Measure("\x93\xfa").cx, 40);
}

TEST_F(FontFaceTest, HostileLogfontsStillGiveAFont) {
  LOGFONTA unterminated = Font(20, 400);
  std::memset(unterminated.lfFaceName, 'A', sizeof unterminated.lfFaceName);
  const LOGFONTA cases[] = {
      unterminated,
      Font(kLongMin, 400),
      Font(kLongMax, 400),
      Font(-20, -5),
      Font(-20, 5000),
      Font(-20, 400, ""),
      Font(-20, 400, "No Such Face At All"),
      Font(-20, 400, "Arial", 77),
  };
  for (const LOGFONTA& logfont : cases) {
    const auto font = RealizedFont::Realize(logfont);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->height(), 0);
    EXPECT_GT(font->Measure("Abc").cx, 0);
  }
}

// The pixels of a text drawn without antialiasing on an A8 surface: the bounding box of its ink.
struct Ink {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  std::vector<int> row_pixels;  // inked pixels in each row
};

Ink DrawnInk(const RealizedFont& font, int x, int y, const char* text, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  font.Draw(cr, x, y, text);
  cairo_surface_flush(surface);
  Ink ink;
  ink.row_pixels.assign(static_cast<std::size_t>(height), 0);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      if (data[row * stride + column] == 0) continue;
      ++ink.row_pixels[static_cast<std::size_t>(row)];
      ink.left = std::min(ink.left, column);
      ink.right = std::max(ink.right, column);
      ink.top = std::min(ink.top, row);
      ink.bottom = std::max(ink.bottom, row);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return ink;
}

TEST_F(FontFaceTest, DrawsInTheCellFromItsTopLeftCornerOnTheBaseline) {
  const auto font = RealizedFont::Realize(Font(-30, 700));
  const int x = 10, y = 20;
  const Ink ink = DrawnInk(*font, x, y, "TELEFAX", 300, 80);
  // Capitals stand on the baseline, ascent() below the top of the cell, and reach up their cap
  // height (0.69 em, 21 pixels); the line ends within its measured advance.
  EXPECT_EQ(ink.bottom, y + font->ascent() - 1);
  EXPECT_GE(ink.top, y);
  EXPECT_LE(ink.top, y + font->ascent() - 20);
  EXPECT_GE(ink.left, x);
  EXPECT_LE(ink.left, x + 2);
  EXPECT_LT(ink.right, x + font->Measure("TELEFAX").cx);
  EXPECT_GT(ink.right, x + font->Measure("TELEFA").cx);
}

TEST_F(FontFaceTest, DrawsTheCharactersOfItsCodePage) {
  const auto font = RealizedFont::Realize(Font(-40, 400, "Arial", SHIFTJIS_CHARSET));
  const Ink ink = DrawnInk(*font, 0, 0, "\x93\xfa", 60, 60);  // 日
  EXPECT_GE(ink.left, 0);
  EXPECT_LT(ink.right, 40);
  // The ideograph's middle stroke crosses it; a missing-glyph box would be hollow.
  ASSERT_GT(ink.bottom - ink.top, 20);
  const int width = ink.right - ink.left + 1;
  int widest_middle_row = 0;
  for (int row = ink.top + (ink.bottom - ink.top) / 3;
       row < ink.bottom - (ink.bottom - ink.top) / 3; ++row) {
    widest_middle_row = std::max(widest_middle_row, ink.row_pixels[static_cast<std::size_t>(row)]);
  }
  EXPECT_GE(widest_middle_row, width * 3 / 4);
}

TEST_F(FontFaceTest, ReleaseAllLeavesFontsThatCanBeRealisedAgain) {
  LONG before = RealizedFont::Realize(Font(75, 400))->Measure(kLine).cx;
  RealizedFont::ReleaseAll();
  EXPECT_EQ(RealizedFont::Realize(Font(75, 400))->Measure(kLine).cx, before);
  RealizedFont::ReleaseAll();
}

}  // namespace
