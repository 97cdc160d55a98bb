// Writing single pixels of a cairo image surface of any page kind (ink.h): RGB24 and ARGB32
// take the colour, A1 and A8 take ink for black and paper for white. Call Begin before and
// End after a run of writes.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_SURFACE_PIXELS_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_SURFACE_PIXELS_H_

#include <cairo.h>

#include <cstdint>

namespace plat::posix {

class SurfacePixels {
 public:
  // `surface` is an image surface; `bilevel`: colours become black or white.
  SurfacePixels(cairo_surface_t* surface, bool bilevel);
  ~SurfacePixels();  // hands the written pixels back to cairo
  SurfacePixels(const SurfacePixels&) = delete;
  SurfacePixels& operator=(const SurfacePixels&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Writes `rgb` (0x00RRGGBB) at (x, y), which lies on the surface.
  void Put(int x, int y, std::uint32_t rgb);

 private:
  cairo_surface_t* surface_;
  bool bilevel_;
  unsigned char* data_ = nullptr;
  int stride_ = 0;
  int width_ = 0;
  int height_ = 0;
  cairo_format_t format_ = CAIRO_FORMAT_INVALID;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_SURFACE_PIXELS_H_
