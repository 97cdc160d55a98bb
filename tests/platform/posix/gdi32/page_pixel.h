// Reading the pixels of a page as drawn (a cairo image surface of a colour kind, RGB24 or ARGB32,
// or an ink kind, A1 or A8, where a set pixel is black ink).
#ifndef MAKECOVER_TESTS_PLATFORM_POSIX_GDI32_PAGE_PIXEL_H_
#define MAKECOVER_TESTS_PLATFORM_POSIX_GDI32_PAGE_PIXEL_H_

#include <cairo.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

namespace mctest {

// 0x00RRGGBB of pixel (x, y); an ink page gives black or white.
inline std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* row = cairo_image_surface_get_data(surface) +
                             static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface);
  std::uint32_t word = 0;
  switch (cairo_image_surface_get_format(surface)) {
    case CAIRO_FORMAT_A1: {
      std::memcpy(&word, row + (x / 32) * 4, 4);
      const int bit = std::endian::native == std::endian::little ? x % 32 : 31 - x % 32;
      return (word >> bit) & 1u ? 0x000000u : 0xFFFFFFu;
    }
    case CAIRO_FORMAT_A8:
      return row[x] != 0 ? 0x000000u : 0xFFFFFFu;
    default:
      std::memcpy(&word, row + x * 4, 4);
      return word & 0xFFFFFFu;
  }
}

inline bool IsBlack(cairo_surface_t* surface, int x, int y) {
  return PixelAt(surface, x, y) == 0x000000u;
}

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

// Every black pixel of the page.
inline PixelSet BlackPixels(cairo_surface_t* surface) {
  PixelSet black;
  for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
      if (IsBlack(surface, x, y)) black.insert({x, y});
    }
  }
  return black;
}

// The pixels x in [left, right), y in [top, bottom).
inline PixelSet Box(int left, int top, int right, int bottom) {
  PixelSet box;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) box.insert({x, y});
  }
  return box;
}

inline PixelSet operator+(PixelSet a, const PixelSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

}  // namespace mctest

#endif  // MAKECOVER_TESTS_PLATFORM_POSIX_GDI32_PAGE_PIXEL_H_
