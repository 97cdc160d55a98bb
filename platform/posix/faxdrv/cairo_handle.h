// Owning handles for the cairo objects the page writers keep.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_CAIRO_HANDLE_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_CAIRO_HANDLE_H_

#include <cairo.h>

#include <memory>

namespace plat::posix {

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// `surface` when cairo made it, else null (and the failed surface released).
inline SurfaceHandle KeepIfMade(cairo_surface_t* surface) {
  SurfaceHandle handle(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) handle.reset();
  return handle;
}

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_CAIRO_HANDLE_H_
