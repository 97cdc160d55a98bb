#include "platform/posix/gdi32/memory_dc.h"

#include "platform/posix/base/last_error.h"
#include "platform/posix/gdi32/gdi_objects.h"

namespace plat::posix {

DrawSurface MemoryDc::Surface() {
  BitmapObject* bitmap = state().bitmap();
  if (bitmap == nullptr || bitmap->stock()) return DrawSurface{};
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(bitmap->data()), CAIRO_FORMAT_RGB24, bitmap->width(),
      bitmap->height(), bitmap->width() * 4);
  CairoContext cr(cairo_create(image));
  cairo_surface_destroy(image);  // the context keeps its own reference
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return DrawSurface{};
  DrawSurface surface;
  surface.cr = cr.get();
  surface.owned = std::move(cr);
  return surface;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc != nullptr && DcFromHandle(dc) == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<HDC>(AddObject(std::make_unique<MemoryDc>()));
}

}  // namespace plat::posix
