// Boxes written straight into a bilevel page's bits give the very pixels cairo fills: a table of
// paths filled once by cairo and once by FillCurrentPath on two equal pages, compared bit for bit.
#include "platform/posix/gdi32/ink_bits.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/posix/gdi32/ink.h"
#include "platform/posix/gdi32/pen_paths.h"

namespace {

using namespace plat;

constexpr int kWidth = 203;  // not a whole number of bytes or words
constexpr int kHeight = 61;

// An A1 page with a pattern of ink, so that both what a fill changes and what it keeps show.
class InkPage {
 public:
  InkPage() : surface_(cairo_image_surface_create(CAIRO_FORMAT_A1, kWidth, kHeight)) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::mt19937 random(11);
    for (int i = 0; i < stride * kHeight; ++i) data[i] = static_cast<unsigned char>(random());
    cairo_surface_mark_dirty(surface_);
    cr_ = cairo_create(surface_);
  }
  ~InkPage() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  InkPage(const InkPage&) = delete;
  InkPage& operator=(const InkPage&) = delete;

  cairo_t* cr() const { return cr_; }

  // The page's pixels, one character each, a row per line.
  std::string Pixels() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::string pixels;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        std::uint32_t word = 0;
        std::memcpy(&word, data + y * stride + x / 32 * 4, 4);
        const int bit = std::endian::native == std::endian::little ? x % 32 : 31 - x % 32;
        pixels += ((word >> bit) & 1u) != 0 ? '#' : '.';
      }
      pixels += '\n';
    }
    return pixels;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

struct Case {
  const char* name;
  COLORREF color;
  std::function<void(cairo_t*)> path;  // adds the path (and a clip) to fill
  bool written;                        // FillCurrentPath writes the bits itself
};

const posix::SurfaceSize kSize{kWidth, kHeight};

void Box(cairo_t* cr, double x, double y, double w, double h) { cairo_rectangle(cr, x, y, w, h); }

TEST(InkBits, BoxesWrittenIntoThePageAreCairosPixels) {
  constexpr COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF, kDarkGrey = 0x303030;
  const Case cases[] = {
      {"one box", kBlack, [](cairo_t* cr) { Box(cr, 13, 5, 77, 9); }, true},
      {"one pixel", kBlack, [](cairo_t* cr) { Box(cr, 31, 7, 1, 1); }, true},
      {"on byte edges", kBlack, [](cairo_t* cr) { Box(cr, 8, 0, 24, 3); }, true},
      {"within one byte", kWhite, [](cairo_t* cr) { Box(cr, 17, 2, 5, 40); }, true},
      {"paper", kWhite, [](cairo_t* cr) { Box(cr, 3, 3, 190, 50); }, true},
      {"grey is ink", kDarkGrey, [](cairo_t* cr) { Box(cr, 100, 20, 103, 41); }, true},
      {"past every edge", kBlack, [](cairo_t* cr) { Box(cr, -40, -9, 400, 90); }, true},
      {"overlapping and touching", kBlack,
       [](cairo_t* cr) {
         Box(cr, 10, 10, 50, 20);
         Box(cr, 40, 15, 50, 20);
         Box(cr, 90, 15, 7, 3);
       },
       true},
      {"a thin diagonal line", kBlack,
       [](cairo_t* cr) {
         posix::AddThinLine(cr, kSize, POINT{-5, 3}, POINT{210, 57});
       },
       true},
      {"a thin frame", kWhite, [](cairo_t* cr) { posix::AddThinFrame(cr, kSize, 2, 4, 199, 60); },
       true},
      {"inside a clip", kBlack,
       [](cairo_t* cr) {
         Box(cr, 30, 10, 100, 30);
         cairo_clip(cr);
         Box(cr, 0, 0, 70, 20);
         Box(cr, 120, 35, 50, 20);
       },
       true},
      {"an empty path", kBlack, [](cairo_t*) {}, true},
      // Kept for cairo: what the bits alone cannot say the same way.
      {"half pixels", kBlack, [](cairo_t* cr) { Box(cr, 10.5, 3, 20, 7.5); }, false},
      {"turning both ways", kBlack,
       [](cairo_t* cr) {
         Box(cr, 10, 10, 50, 20);
         Box(cr, 70, 25, -40, 20);
       },
       false},
      {"a clip of two boxes", kBlack,
       [](cairo_t* cr) {
         Box(cr, 0, 0, 20, 20);
         Box(cr, 50, 30, 20, 20);
         cairo_clip(cr);
         Box(cr, 5, 5, 100, 40);
       },
       false},
      {"a triangle", kBlack,
       [](cairo_t* cr) {
         cairo_move_to(cr, 5, 5);
         cairo_line_to(cr, 80, 5);
         cairo_line_to(cr, 5, 50);
         cairo_close_path(cr);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InkPage by_cairo, by_bits;
    for (InkPage* page : {&by_cairo, &by_bits}) {
      posix::UseColor(page->cr(), c.color, true);
      c.path(page->cr());
    }
    const std::string before = by_cairo.Pixels();
    cairo_fill(by_cairo.cr());
    EXPECT_EQ(posix::FillCurrentPath(by_bits.cr()), c.written);
    EXPECT_EQ(by_bits.Pixels(), by_cairo.Pixels());
    if (std::string(c.name) != "an empty path") {
      EXPECT_NE(by_cairo.Pixels(), before);
    }
    // The path is used up either way, as cairo_fill uses it up.
    EXPECT_FALSE(cairo_has_current_point(by_bits.cr()));
  }
}

TEST(InkBits, OnlyAnUnscaledInkPageIsWrittenInto) {
  // A page drawn at another resolution than its pixels' (Class F), and a colour page.
  cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_A1, kWidth, kHeight);
  cairo_surface_set_device_scale(scaled, 1, 2);
  cairo_surface_t* colour = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  for (cairo_surface_t* surface : {scaled, colour}) {
    cairo_t* cr = cairo_create(surface);
    posix::UseColor(cr, 0, true);
    Box(cr, 10, 10, 20, 5);
    EXPECT_FALSE(posix::FillCurrentPath(cr));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
}

}  // namespace
