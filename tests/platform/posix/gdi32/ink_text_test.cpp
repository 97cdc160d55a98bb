// Text written straight into a bilevel page's bits gives the very pixels cairo draws: a table of
// texts drawn once each way on two equal pages, compared bit for bit.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/posix/gdi32/gdi_text.h"
#include "platform/posix/gdi32/print_dc.h"
#include "tests/support/temp_root.h"

namespace {

using namespace plat;
using posix::GlyphPath;

// 80 x 25 mm at 200 dpi (630 x 196 pixels), tiff-g4; the same paper as Class F at 98 lines per
// inch, drawn at 98 dpi and stretched onto rows of 204 dpi.
void WritePrinters(mctest::TempRoot& root) {
  const char* paper = "PaperSize=256\nPaperWidth=800\nPaperLength=250\n";
  std::ofstream(root / "printers.ini") << "[Fax]\nFormat=tiff-g4\nYResolution=200\n"
                                       << paper << "[G3]\nFormat=tiff-g3\nYResolution=98\n"
                                       << paper;
  root.Reload();
}

// An open page on a printer device context, ended with the object.
class Page {
 public:
  Page(mctest::TempRoot& root, const char* printer, const char* name)
      : output_((root / name).string()) {
    dc_ = posix::CreateDCA("WINSPOOL", printer, nullptr, nullptr);
    EXPECT_NE(dc_, nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output_.c_str(), nullptr, 0};
    EXPECT_GT(posix::StartDocA(dc_, &doc), 0);
    EXPECT_GT(posix::StartPage(dc_), 0);
  }
  ~Page() {
    posix::EndPage(dc_);
    posix::EndDoc(dc_);
    posix::DeleteDC(dc_);
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  HDC dc() const { return dc_; }
  posix::PrintDc& print_dc() const { return *posix::PrintDcFromHandle(dc_); }
  cairo_t* cr() const { return print_dc().cairo(); }
  cairo_surface_t* surface() const { return print_dc().surface(); }

  // The page's rows, pixels past each row's last cleared.
  std::vector<unsigned char> Bits() const {
    cairo_surface_flush(surface());
    const int width = cairo_image_surface_get_width(surface());
    const int height = cairo_image_surface_get_height(surface());
    const int stride = cairo_image_surface_get_stride(surface());
    const unsigned char* data = cairo_image_surface_get_data(surface());
    const auto row_bytes = static_cast<std::size_t>(width + 7) / 8;
    std::vector<unsigned char> bits;
    for (int y = 0; y < height; ++y) {
      const unsigned char* row =
          data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
      bits.insert(bits.end(), row, row + row_bytes);
      if (width % 8 != 0) bits.back() = 0;  // the last byte's spare pixels (either bit order)
    }
    return bits;
  }

 private:
  std::string output_;
  HDC dc_ = nullptr;
};

// Pixels [left, right) x [top, bottom); empty: no clip.
struct ClipBox {
  int left, top, right, bottom;
};

struct TextCase {
  const char* face;
  LONG height;
  LONG weight;
  BYTE charset;
  const char* text;
  POINT at;
  UINT align;
  COLORREF text_color;
  int background_mode;
  COLORREF background_color;
  bool black_page;  // the page inked all over first, else paper
  ClipBox clip;     // a clip rectangle on the page's context; empty: none
  GlyphPath path;   // the way the glyphs take on the page
};

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr ClipBox kNoClip{0, 0, 0, 0};
constexpr UINT kTopLeft = TA_LEFT | TA_TOP;
constexpr GlyphPath kInk = GlyphPath::kInkWhereSame;
constexpr GlyphPath kCairo = GlyphPath::kCairo;

// Latin text with descenders and accents (code page 1252).
constexpr const char* kLatin = "Fax: Ag;|jpq \xc4\xd6\xdc\xdf\xe9\xe7 @ 1234 W%";

// Inks all of `page`.
void Blacken(const Page& page) {
  cairo_save(page.cr());
  cairo_set_source_rgba(page.cr(), 0, 0, 0, 1);
  cairo_paint(page.cr());
  cairo_restore(page.cr());
}

// Draws `c` on `page` by `path`; the path the glyphs took.
GlyphPath Draw(const Page& page, const TextCase& c, GlyphPath path) {
  cairo_t* cr = page.cr();
  LOGFONTA logfont{};
  logfont.lfHeight = c.height;
  logfont.lfWeight = c.weight;
  logfont.lfCharSet = c.charset;
  std::strncpy(logfont.lfFaceName, c.face, sizeof logfont.lfFaceName - 1);
  HFONT font = posix::CreateFontIndirectA(&logfont);
  HGDIOBJ old = posix::SelectObject(page.dc(), font);
  posix::SetTextColor(page.dc(), c.text_color);
  posix::SetBkMode(page.dc(), c.background_mode);
  posix::DeviceContext& dc = page.print_dc();
  dc.state().attributes.background_color = c.background_color;
  posix::SetTextAlign(page.dc(), c.align);
  const bool clipped = c.clip.right > c.clip.left;
  cairo_save(cr);
  if (clipped) {
    cairo_rectangle(cr, c.clip.left, c.clip.top, c.clip.right - c.clip.left,
                    c.clip.bottom - c.clip.top);
    cairo_clip(cr);
  }
  SIZE extent{};
  posix::GetTextExtentPoint32A(page.dc(), c.text, static_cast<int>(std::strlen(c.text)), &extent);
  const posix::TextOutCall call{c.at, c.text, extent};
  const GlyphPath taken =
      posix::DrawTextOut(dc.Surface(), dc.state(), call, dc.TextStretch(), path);
  cairo_restore(cr);
  posix::SelectObject(page.dc(), old);
  posix::DeleteObject(font);
  return taken;
}

// The pixels where two pages differ, and the first of them.
std::string Difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                       int row_bytes) {
  int count = 0;
  int first = -1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (first < 0) first = static_cast<int>(i);
    count += __builtin_popcount(static_cast<unsigned>(a[i] ^ b[i]));
  }
  if (first < 0) return "none";
  return std::to_string(count) + " pixels, the first in row " + std::to_string(first / row_bytes) +
         " near column " + std::to_string(first % row_bytes * 8);
}

class InkTextTest : public ::testing::Test {
 protected:
  void SetUp() override { WritePrinters(root_); }

  // Draws every case once by each path on pages of `printer` and compares them.
  void Compare(const char* printer, const std::vector<TextCase>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const TextCase& c = cases[i];
      SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.face << " " << c.height << " "
                                      << c.weight << " at " << c.at.x << "," << c.at.y);
      const Page by_cairo(root_, printer, "cairo.out");
      const Page by_ink(root_, printer, "ink.out");
      if (c.black_page) {
        Blacken(by_cairo);
        Blacken(by_ink);
      }
      const std::vector<unsigned char> before = by_ink.Bits();
      EXPECT_EQ(Draw(by_cairo, c, kCairo), kCairo);
      EXPECT_EQ(Draw(by_ink, c, kInk), c.path);
      const std::vector<unsigned char> drawn = by_ink.Bits();
      const int row_bytes = (cairo_image_surface_get_width(by_ink.surface()) + 7) / 8;
      EXPECT_TRUE(by_cairo.Bits() == drawn) << Difference(by_cairo.Bits(), drawn, row_bytes);
      EXPECT_NE(before, drawn) << "the text changed nothing";
    }
  }

  mctest::TempRoot root_;
};

TEST_F(InkTextTest, AtTheEmTheGlyphsWrittenIntoThePageAreCairosPixels) {
  // Every face, size and weight once on paper, left and top aligned.
  const char* faces[] = {"Arial", "Times New Roman", "Courier New", "DejaVu Sans", "Nimbus Roman"};
  const LONG heights[] = {-8, -11, 13, -17, 24, -33, 50};
  std::vector<TextCase> cases;
  for (const char* face : faces) {
    for (LONG height : heights) {
      for (LONG weight : {400L, 700L}) {
        cases.push_back(TextCase{face,
                                 height,
                                 weight,
                                 ANSI_CHARSET,
                                 kLatin,
                                 {3, 5},
                                 kTopLeft,
                                 kBlack,
                                 TRANSPARENT,
                                 kWhite,
                                 false,
                                 kNoClip,
                                 kInk});
      }
    }
  }
  // Placement, colours and clipping, in a few faces and sizes.
  const TextCase more[] = {
      // Across each edge of the page.
      {"Arial",
       -40,
       400,
       ANSI_CHARSET,
       kLatin,
       {-13, 20},
       kTopLeft,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kInk},
      {"Times New Roman",
       -40,
       700,
       ANSI_CHARSET,
       kLatin,
       {40, -17},
       kTopLeft,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kInk},
      {"Courier New",
       60,
       400,
       ANSI_CHARSET,
       kLatin,
       {630, 100},
       TA_CENTER | TA_BASELINE,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kInk},
      {"DejaVu Sans",
       -30,
       400,
       ANSI_CHARSET,
       kLatin,
       {629, 196},
       TA_RIGHT | TA_BOTTOM,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kInk},
      {"Arial",
       -100,
       700,
       ANSI_CHARSET,
       "Wg",
       {-30, 120},
       TA_LEFT | TA_BASELINE,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kInk},
      // Centred on an odd extent, right aligned, with the current position.
      {"Arial",
       -21,
       400,
       ANSI_CHARSET,
       "odd width?",
       {301, 60},
       TA_CENTER | TA_TOP,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kInk},
      {"Times New Roman",
       -19,
       400,
       ANSI_CHARSET,
       kLatin,
       {600, 90},
       TA_RIGHT | TA_BASELINE,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kInk},
      // Cut by a clip rectangle through the glyphs, on odd columns and rows.
      {"Arial",
       -40,
       400,
       ANSI_CHARSET,
       kLatin,
       {3, 30},
       kTopLeft,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       ClipBox{37, 41, 213, 59},
       kInk},
      {"Nimbus Roman",
       -29,
       700,
       ANSI_CHARSET,
       kLatin,
       {3, 80},
       kTopLeft,
       kBlack,
       OPAQUE,
       kWhite,
       true,
       ClipBox{5, 83, 419, 101},
       kInk},
      // Background: opaque white on a black page, opaque black under white text.
      {"Arial",
       -25,
       400,
       ANSI_CHARSET,
       kLatin,
       {10, 40},
       kTopLeft,
       kBlack,
       OPAQUE,
       kWhite,
       true,
       kNoClip,
       kInk},
      {"Courier New",
       -25,
       700,
       ANSI_CHARSET,
       kLatin,
       {10, 40},
       kTopLeft,
       kWhite,
       OPAQUE,
       kBlack,
       false,
       kNoClip,
       kInk},
      {"DejaVu Sans",
       -25,
       400,
       ANSI_CHARSET,
       kLatin,
       {10, 40},
       kTopLeft,
       0x00808080,
       OPAQUE,
       0x00404040,
       false,
       kNoClip,
       kInk},
      // White text on black, transparent; partly off the page and clipped.
      {"Times New Roman",
       -37,
       400,
       ANSI_CHARSET,
       kLatin,
       {-5, 150},
       TA_LEFT | TA_BASELINE,
       kWhite,
       TRANSPARENT,
       kBlack,
       true,
       kNoClip,
       kInk},
      {"Arial",
       -37,
       700,
       ANSI_CHARSET,
       kLatin,
       {0, 0},
       kTopLeft,
       kWhite,
       TRANSPARENT,
       kBlack,
       true,
       ClipBox{3, 4, 300, 30},
       kInk},
      // Wide characters from the face the code page's language needs.
      {"Arial",
       -30,
       400,
       SHIFTJIS_CHARSET,
       "\x93\xfa\x96\x7b\x8c\xea FAX",
       {5, 5},
       kTopLeft,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kInk},
      // Shaped text stays with cairo; a control character is the face's missing-glyph box.
      {"Arial",
       -30,
       400,
       ARABIC_CHARSET,
       "\xe3\xd1\xcd\xc8\xc7",
       {5, 5},
       kTopLeft,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kCairo},
      {"Arial",
       -30,
       400,
       ANSI_CHARSET,
       "A \x80 \xe9\xe0 \x01",
       {5, 5},
       kTopLeft,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kInk},
  };
  cases.insert(cases.end(), std::begin(more), std::end(more));
  Compare("Fax", cases);
}

TEST_F(InkTextTest, ClassFPagesStretchedAcrossKeepToCairo) {
  const std::vector<TextCase> cases = {
      {"Arial",
       -20,
       400,
       ANSI_CHARSET,
       kLatin,
       {3, 5},
       kTopLeft,
       kBlack,
       TRANSPARENT,
       kWhite,
       false,
       kNoClip,
       kCairo},
      {"Times New Roman",
       -13,
       700,
       ANSI_CHARSET,
       kLatin,
       {3, 40},
       kTopLeft,
       kWhite,
       OPAQUE,
       kBlack,
       false,
       kNoClip,
       kCairo},
  };
  Compare("G3", cases);
}

}  // namespace
