#include "platform/posix/gdi32/surface_pixels.h"

#include <bit>
#include <cstring>

#include "platform/posix/gdi32/ink.h"

namespace plat::posix {

DeviceMapping DeviceMappingOf(cairo_surface_t* surface) {
  DeviceMapping mapping;
  cairo_surface_get_device_scale(surface, &mapping.scale_x, &mapping.scale_y);
  cairo_surface_get_device_offset(surface, &mapping.offset_x, &mapping.offset_y);
  return mapping;
}

SurfacePixels::SurfacePixels(cairo_surface_t* surface, bool bilevel)
    : surface_(surface), bilevel_(bilevel) {
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
  cairo_surface_flush(surface);
  data_ = cairo_image_surface_get_data(surface);
  if (data_ == nullptr) return;
  stride_ = cairo_image_surface_get_stride(surface);
  width_ = cairo_image_surface_get_width(surface);
  height_ = cairo_image_surface_get_height(surface);
  format_ = cairo_image_surface_get_format(surface);
  if (format_ != CAIRO_FORMAT_RGB24 && format_ != CAIRO_FORMAT_ARGB32 &&
      format_ != CAIRO_FORMAT_A1 && format_ != CAIRO_FORMAT_A8) {
    width_ = 0;  // a kind no page has: nothing is written
    height_ = 0;
  }
}

SurfacePixels::~SurfacePixels() {
  if (data_ != nullptr) cairo_surface_mark_dirty(surface_);
}

void SurfacePixels::Put(int x, int y, std::uint32_t rgb) {
  unsigned char* row = data_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_);
  const bool ink = IsInkRgb(rgb);
  switch (format_) {
    case CAIRO_FORMAT_RGB24:
    case CAIRO_FORMAT_ARGB32: {
      const std::uint32_t value = 0xFF000000u | (bilevel_ ? (ink ? 0u : 0xFFFFFFu) : rgb);
      std::memcpy(row + static_cast<std::size_t>(x) * 4, &value, 4);
      break;
    }
    case CAIRO_FORMAT_A8:
      row[x] = ink ? 0xFF : 0x00;
      break;
    case CAIRO_FORMAT_A1: {
      unsigned char* word_at = row + static_cast<std::size_t>(x / 32) * 4;
      std::uint32_t word;
      std::memcpy(&word, word_at, 4);
      // The first pixel of a word is its lowest bit on little-endian hosts, its highest else.
      const int bit = std::endian::native == std::endian::little ? x % 32 : 31 - x % 32;
      word = ink ? (word | (1u << bit)) : (word & ~(1u << bit));
      std::memcpy(word_at, &word, 4);
      break;
    }
    default:
      break;
  }
}

}  // namespace plat::posix
