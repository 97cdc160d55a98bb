// A colour page: a CAIRO_FORMAT_RGB24 image surface made once and cleared to white for every
// page with one memset.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_RGB_PAGE_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_RGB_PAGE_H_

#include <cairo.h>

#include "platform/posix/faxdrv/cairo_handle.h"

namespace plat::posix {

class RgbPage {
 public:
  // False when the surface cannot be made (too large, no memory).
  bool Make(int width, int height);
  bool made() const { return surface_ != nullptr; }
  cairo_surface_t* surface() const { return surface_.get(); }

  void Clear();

 private:
  SurfaceHandle surface_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_RGB_PAGE_H_
