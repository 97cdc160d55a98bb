// What the drawing calls put on a bilevel page, pixel by pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <new>

#include "platform/posix/gdi32/font/font_face.h"
#include "platform/posix/gdi32/gdi_drawing.h"
#include "platform/posix/gdi32/gdi_object.h"
#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/posix/gdi32/gdi_text.h"
#include "platform/posix/gdi32/ink.h"
#include "platform/posix/gdi32/surface_pixels.h"
#include "tests/platform/posix/gdi32/page_pixel.h"
#include "tests/platform/posix/gdi32/tight_memory.h"
#include "tests/platform/posix/gdi32/tiny_page.h"

namespace {

using namespace plat;
using mctest::Box;
using mctest::PixelSet;
using mctest::operator+;

class GdiPixelsTest : public ::testing::Test {
 protected:
  mctest::TempRoot root_;
};

PixelSet Black(const mctest::TinyPage& page) { return mctest::BlackPixels(page.surface()); }

TEST_F(GdiPixelsTest, APenCoversTheRowsAndColumnsGdiGivesItsWidth) {
  // Even widths put their extra half above (left of) the line.
  struct Case {
    int width, first, last;  // covered rows of a line at y 10, columns of one at x 10
  } cases[] = {{0, 10, 10}, {1, 10, 10}, {2, 9, 10}, {3, 9, 11}, {4, 8, 11}, {5, 8, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    mctest::TinyPage page(root_, "Fax");
    HGDIOBJ pen = posix::CreatePen(PS_SOLID, c.width, 0);
    posix::SelectObject(page.dc(), pen);
    posix::MoveToEx(page.dc(), 30, 10, nullptr);
    ASSERT_TRUE(posix::LineTo(page.dc(), 120, 10));
    posix::MoveToEx(page.dc(), 10, 30, nullptr);
    ASSERT_TRUE(posix::LineTo(page.dc(), 10, 70));
    const PixelSet black = Black(page);
    for (int y = 0; y < 25; ++y) {
      EXPECT_EQ(black.count({75, y}), y >= c.first && y <= c.last ? 1u : 0u) << "row " << y;
    }
    for (int x = 0; x < 25; ++x) {
      EXPECT_EQ(black.count({x, 50}), x >= c.first && x <= c.last ? 1u : 0u) << "column " << x;
    }
    posix::DeleteObject(pen);
  }
}

TEST_F(GdiPixelsTest, AOnePixelLineStopsBeforeItsEndPoint) {
  struct Case {
    POINT from, to;
    PixelSet black;
  } cases[] = {
      {{5, 20}, {15, 20}, Box(5, 20, 15, 21)},
      {{15, 20}, {5, 20}, Box(6, 20, 16, 21)},
      {{40, 5}, {40, 9}, Box(40, 5, 41, 9)},
      {{5, 5}, {9, 9}, PixelSet{{5, 5}, {6, 6}, {7, 7}, {8, 8}}},
      {{60, 10}, {56, 12}, PixelSet{{60, 10}, {59, 11}, {58, 11}, {57, 12}}},
      {{7, 7}, {7, 7}, PixelSet{}},
      // Far off the page on both sides: only the part on the page, quickly.
      {{INT_MIN, 50}, {INT_MAX, 50}, Box(0, 50, mctest::kTinyWidth, 51)},
      {{INT_MIN, INT_MIN}, {INT_MIN + 5, INT_MAX}, PixelSet{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
    mctest::TinyPage page(root_, "Fax");
    posix::MoveToEx(page.dc(), c.from.x, c.from.y, nullptr);
    ASSERT_TRUE(posix::LineTo(page.dc(), c.to.x, c.to.y));
    EXPECT_EQ(Black(page), c.black);
  }
}

TEST_F(GdiPixelsTest, ARectangleLeavesOutItsRightAndBottomEdges) {
  struct Case {
    int pen;    // stock pen
    int brush;  // stock brush
    PixelSet black;
  } cases[] = {
      {BLACK_PEN, BLACK_BRUSH, Box(5, 5, 15, 12)},
      {NULL_PEN, BLACK_BRUSH, Box(5, 5, 14, 11)},  // one pixel smaller without a pen
      {BLACK_PEN, NULL_BRUSH,
       Box(5, 5, 15, 6) + Box(5, 11, 15, 12) + Box(5, 5, 6, 12) + Box(14, 5, 15, 12)},
      {BLACK_PEN, WHITE_BRUSH,
       Box(5, 5, 15, 6) + Box(5, 11, 15, 12) + Box(5, 5, 6, 12) + Box(14, 5, 15, 12)},
      {NULL_PEN, NULL_BRUSH, PixelSet{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pen " << c.pen << " brush " << c.brush);
    mctest::TinyPage page(root_, "Fax");
    posix::SelectObject(page.dc(), posix::GetStockObject(c.pen));
    posix::SelectObject(page.dc(), posix::GetStockObject(c.brush));
    ASSERT_TRUE(posix::Rectangle(page.dc(), 15, 12, 5, 5));  // corners in either order
    EXPECT_EQ(Black(page), c.black);
  }
  // Far beyond the page: it covers the page, and costs no more.
  mctest::TinyPage page(root_, "Fax");
  posix::SelectObject(page.dc(), posix::GetStockObject(BLACK_BRUSH));
  HGDIOBJ wide = posix::CreatePen(PS_SOLID, 6, 0);
  posix::SelectObject(page.dc(), wide);
  ASSERT_TRUE(posix::Rectangle(page.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_EQ(Black(page), Box(0, 0, mctest::kTinyWidth, mctest::kTinyHeight));
  page.End();
  posix::DeleteObject(wide);
}

// Paints the whole page black, so what text leaves white shows.
void PaintBlack(HDC dc) {
  posix::SelectObject(dc, posix::GetStockObject(BLACK_BRUSH));
  posix::Rectangle(dc, 0, 0, mctest::kTinyWidth + 1, mctest::kTinyHeight + 1);
}

TEST_F(GdiPixelsTest, OpaqueTextFillsItsBoxWhiteUnderBlackTextWhereTheAlignmentPutsIt) {
  LOGFONTA logfont{};
  logfont.lfHeight = 30;
  logfont.lfWeight = FW_BOLD;
  std::strcpy(logfont.lfFaceName, "Arial");
  const int ascent = posix::RealizedFont::Realize(logfont)->ascent();
  const char text[] = " H ";
  struct Case {
    UINT align;
    int x, y;
    int left, top;  // of the box, relative to the extent: -1 for cx or cy, -2 for half
  } cases[] = {
      {TA_LEFT | TA_TOP, 20, 10, 0, 0},
      {TA_CENTER, 80, 10, -2, 0},
      {TA_RIGHT, 140, 10, -1, 0},
      {TA_BOTTOM, 20, 60, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    mctest::TinyPage page(root_, "Fax");
    HDC dc = page.dc();
    PaintBlack(dc);
    HGDIOBJ font = posix::CreateFontIndirectA(&logfont);
    posix::SelectObject(dc, font);
    posix::SetTextAlign(dc, c.align);
    SIZE extent{};
    ASSERT_TRUE(posix::GetTextExtentPoint32A(dc, text, 3, &extent));
    ASSERT_TRUE(posix::TextOutA(dc, c.x, c.y, text, 3));
    auto offset = [](int code, LONG size) {
      return code == -1 ? -size : code == -2 ? -size / 2 : 0;
    };
    const int left = c.x + offset(c.left, extent.cx);
    const int top = c.y + offset(c.top, extent.cy);
    const PixelSet box = Box(left, top, left + extent.cx, top + extent.cy);
    const PixelSet black = Black(page);
    std::size_t white_in_box = 0;
    std::size_t black_in_box = 0;
    for (int y = 0; y < mctest::kTinyHeight; ++y) {
      for (int x = 0; x < mctest::kTinyWidth; ++x) {
        const bool inside = box.count({x, y}) != 0;
        const bool is_black = black.count({x, y}) != 0;
        if (!inside) {
          ASSERT_TRUE(is_black) << "white outside the box at " << x << "," << y;
        } else {
          (is_black ? black_in_box : white_in_box)++;
        }
      }
    }
    EXPECT_GT(black_in_box, 20u);  // the H
    EXPECT_GT(white_in_box, box.size() / 2);
    // The box's corners are background, so the box is exactly where it was put.
    for (auto corner : {std::pair{left, top}, std::pair{left + static_cast<int>(extent.cx) - 1,
                                                        top + static_cast<int>(extent.cy) - 1}}) {
      EXPECT_EQ(black.count(corner), 0u) << corner.first << "," << corner.second;
    }
    page.End();
    posix::DeleteObject(font);
  }
  // Transparent text leaves the background as it was; the baseline sits `ascent` below y.
  mctest::TinyPage page(root_, "Fax");
  HGDIOBJ font = posix::CreateFontIndirectA(&logfont);
  posix::SelectObject(page.dc(), font);
  posix::SetTextAlign(page.dc(), TA_BASELINE);
  posix::SetBkMode(page.dc(), TRANSPARENT);
  ASSERT_TRUE(posix::TextOutA(page.dc(), 20, 50, "H", 1));
  const PixelSet black = Black(page);
  ASSERT_FALSE(black.empty());
  int lowest = 0;
  int highest = INT_MAX;
  for (auto [x, y] : black) {
    lowest = std::max(lowest, y);
    highest = std::min(highest, y);
  }
  EXPECT_EQ(lowest, 49);  // an H stands on the baseline
  EXPECT_GE(highest, 50 - ascent);
  page.End();
  posix::DeleteObject(font);
}

// On a tiff-g3 page at 98 lines per inch cairo draws each glyph stretched across to the fax
// rows. Measuring text, as drawing it does, must leave the glyphs the font draws later as they
// are: a word comes out the same whether the font drew other text before it or not.
TEST_F(GdiPixelsTest, GlyphsOnAStretchedPageAreTheSameWhateverTheFontDrewBefore) {
  LOGFONTA logfont{};
  logfont.lfHeight = 15;
  logfont.lfWeight = FW_BOLD;
  std::strcpy(logfont.lfFaceName, "Arial");
  auto word = [&](bool other_text_first) {
    posix::RealizedFont::ReleaseAll();  // the font is realised afresh
    mctest::TinyPage page(root_, "G3");
    HGDIOBJ font = posix::CreateFontIndirectA(&logfont);
    posix::SelectObject(page.dc(), font);
    posix::SetBkMode(page.dc(), TRANSPARENT);
    if (other_text_first) posix::TextOutA(page.dc(), 0, 20, "Dt", 2);
    posix::TextOutA(page.dc(), 0, 0, "Nm4", 3);
    PixelSet ink;
    for (const auto& [x, y] : Black(page)) {
      if (y < 16) ink.insert({x, y});
    }
    page.End();
    posix::DeleteObject(font);
    return ink;
  };
  const PixelSet first = word(false);
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(word(true), first);
}

TEST_F(GdiPixelsTest, StretchBltScalesMirrorsAndClipsToThePage) {
  // A 2 x 2 bitmap, black top left and bottom right, each pixel drawn 2 x 2.
  constexpr std::uint32_t B = 0x000000, W = 0xFFFFFF;
  const int right = mctest::kTinyWidth;
  struct Case {
    int x, y, w, h;
    PixelSet black;
  } cases[] = {
      {10, 10, 4, 4, Box(10, 10, 12, 12) + Box(12, 12, 14, 14)},
      {13, 10, -4, 4, Box(12, 10, 14, 12) + Box(10, 12, 12, 14)},  // covers 10 .. 13
      {10, 13, 4, -4, Box(10, 12, 12, 14) + Box(12, 10, 14, 12)},
      {-2, 10, 4, 4, Box(0, 12, 2, 14)},
      {right - 2, 10, 4, 4, Box(right - 2, 10, right, 12)},
      {right + 5, 10, 4, 4, PixelSet{}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, PixelSet{}},  // its far corner is (-2, -2)
      // Covers 1 .. INT_MAX both ways, mirrored: all of it the bitmap's black bottom right.
      {INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1, Box(1, 1, right, mctest::kTinyHeight)},
  };
  HGDIOBJ bitmap = posix::CreateBitmapObject(2, 2, {B, W, W, B});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    mctest::TinyPage page(root_, "Fax");
    HDC memory = posix::CreateCompatibleDC(page.dc());
    posix::SelectObject(memory, bitmap);
    ASSERT_TRUE(posix::StretchBlt(page.dc(), c.x, c.y, c.w, c.h, memory, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(Black(page), c.black);
    posix::DeleteDC(memory);
  }
  posix::DeleteObject(bitmap);
}

TEST_F(GdiPixelsTest, StretchBltKeepsBlackWhenShrinkingAndTurnsColoursIntoInk) {
  constexpr std::uint32_t B = 0x000000, W = 0xFFFFFF;
  // 4 x 4 with one black pixel, shrunk to 2 x 2: the black survives in its quarter.
  HGDIOBJ dotted =
      posix::CreateBitmapObject(4, 4, {W, W, W, W, W, B, W, W, W, W, W, W, W, W, W, W});
  // Red and navy are nearer black, yellow and light grey nearer white.
  HGDIOBJ colours = posix::CreateBitmapObject(4, 1, {0xFF0000, 0x000080, 0xFFFF00, 0xC0C0C0});
  mctest::TinyPage page(root_, "Fax");
  HDC memory = posix::CreateCompatibleDC(page.dc());
  posix::SelectObject(memory, dotted);
  ASSERT_TRUE(posix::StretchBlt(page.dc(), 10, 10, 2, 2, memory, 0, 0, 4, 4, SRCCOPY));
  posix::SelectObject(memory, colours);
  ASSERT_TRUE(posix::StretchBlt(page.dc(), 20, 20, 4, 1, memory, 0, 0, 4, 1, SRCCOPY));
  // A source rectangle partly beyond the bitmap copies the part on it.
  ASSERT_TRUE(posix::StretchBlt(page.dc(), 30, 30, 4, 1, memory, 2, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(Black(page), (PixelSet{{10, 10}, {20, 20}, {21, 20}}));
  EXPECT_EQ(mctest::PixelAt(page.surface(), 22, 20), 0xFFFFFFu);
  posix::DeleteDC(memory);
  page.End();
  posix::DeleteObject(dotted);
  posix::DeleteObject(colours);
}

TEST_F(GdiPixelsTest, ColourPagesKeepTheColours) {
  mctest::TinyPage page(root_, "Colour");
  HGDIOBJ pen = posix::CreatePen(PS_SOLID, 1, 0x0000FF);  // red as a COLORREF
  posix::SelectObject(page.dc(), pen);
  posix::MoveToEx(page.dc(), 0, 5, nullptr);
  posix::LineTo(page.dc(), 10, 5);
  HDC memory = posix::CreateCompatibleDC(page.dc());
  HGDIOBJ bitmap = posix::CreateBitmapObject(1, 1, {0x00FF00});
  posix::SelectObject(memory, bitmap);
  posix::StretchBlt(page.dc(), 20, 20, 1, 1, memory, 0, 0, 1, 1, SRCCOPY);
  EXPECT_EQ(mctest::PixelAt(page.surface(), 3, 5), 0xFF0000u);  // 0x00RRGGBB on the page
  EXPECT_EQ(mctest::PixelAt(page.surface(), 20, 20), 0x00FF00u);
  posix::DeleteDC(memory);
  page.End();
  posix::DeleteObject(bitmap);
  posix::DeleteObject(pen);
}

TEST_F(GdiPixelsTest, AMemoryDeviceContextDrawsOnItsBitmap) {
  HGDIOBJ bitmap = posix::CreateBitmapObject(4, 1, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF});
  HDC memory = posix::CreateCompatibleDC(nullptr);
  EXPECT_TRUE(posix::LineTo(memory, 3, 0));  // on the default bitmap: drawn nowhere
  posix::SelectObject(memory, bitmap);
  posix::MoveToEx(memory, 1, 0, nullptr);
  ASSERT_TRUE(posix::LineTo(memory, 3, 0));
  mctest::TinyPage page(root_, "Fax");
  ASSERT_TRUE(posix::StretchBlt(page.dc(), 0, 0, 4, 1, memory, 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(Black(page), (PixelSet{{1, 0}, {2, 0}}));
  posix::DeleteDC(memory);
  posix::DeleteObject(bitmap);
}

// Pages may be ink surfaces: black sets a pixel, white clears it, whichever way it is drawn.
TEST_F(GdiPixelsTest, InkSurfacesTakeBlackAsInkAndWhiteAsPaper) {
  for (cairo_format_t format : {CAIRO_FORMAT_A1, CAIRO_FORMAT_A8, CAIRO_FORMAT_RGB24}) {
    SCOPED_TRACE(format);
    cairo_surface_t* surface = cairo_image_surface_create(format, 40, 3);
    cairo_t* cr = cairo_create(surface);
    posix::UseColor(cr, 0x000080, true);  // navy: ink
    cairo_rectangle(cr, 0, 0, 40, 3);
    cairo_fill(cr);
    posix::UseColor(cr, 0xC0C0C0, true);  // light grey: paper
    cairo_rectangle(cr, 33, 0, 3, 3);
    cairo_fill(cr);
    {
      posix::SurfacePixels pixels(surface, true);
      pixels.Put(1, 1, 0xFFFFFF);
      pixels.Put(34, 1, 0x200000);
    }
    PixelSet expected = Box(0, 0, 33, 3) + Box(36, 0, 40, 3) + PixelSet{{34, 1}};
    expected.erase({1, 1});
    EXPECT_EQ(mctest::BlackPixels(surface), expected);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
}

// In a process of its own with little memory to spare: a drawing call on a bilevel page fails as
// an allocation that failed (the seam's guard fails its job) rather than let cairo's unsmoothed
// scan converter run short; with room, the same call draws. Exits 0 when it went so.
[[noreturn]] void DrawOnABilevelPageUnderATightLimit(mctest::TempRoot& root) {
  mctest::TinyPage page(root, "Fax");
  posix::MoveToEx(page.dc(), 10, 10, nullptr);
  const bool drew = posix::LineTo(page.dc(), 40, 10) == TRUE;
  if (!drew || !mctest::HoldAddressSpaceTight()) ::_exit(2);
  try {
    posix::LineTo(page.dc(), 40, 30);
  } catch (const std::bad_alloc&) {
    ::_exit(0);
  }
  ::_exit(1);
}

TEST_F(GdiPixelsTest, ABilevelPageIsDrawnOnOnlyWithMemoryToSpare) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not run under an address-space limit";
#endif
  // A fresh process, so that no freed block of this one lends the room.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DrawOnABilevelPageUnderATightLimit(root_), ::testing::ExitedWithCode(0), "");
}

}  // namespace
