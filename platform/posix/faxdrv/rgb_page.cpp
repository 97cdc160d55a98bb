#include "platform/posix/faxdrv/rgb_page.h"

#include <cstddef>
#include <cstring>

namespace plat::posix {

bool RgbPage::Make(int width, int height) {
  surface_ = KeepIfMade(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  return surface_ != nullptr;
}

void RgbPage::Clear() {
  cairo_surface_t* surface = surface_.get();
  cairo_surface_flush(surface);
  // All bits set is white (the unused top byte of an RGB24 pixel is ignored).
  std::memset(cairo_image_surface_get_data(surface), 0xFF,
              static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                  static_cast<std::size_t>(cairo_image_surface_get_height(surface)));
  cairo_surface_mark_dirty(surface);
}

}  // namespace plat::posix
