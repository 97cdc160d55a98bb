// Writing single pixels of a cairo image surface of any page kind (ink.h): RGB24 and ARGB32
// take the colour, A1 and A8 take ink for black and paper for white. Call Begin before and
// End after a run of writes.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_SURFACE_PIXELS_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_SURFACE_PIXELS_H_

#include <cairo.h>

#include <cstdint>

namespace plat::posix {

// Where the surface's own pixels lie for a drawing in device pixels: drawn pixel (x, y) is the
// surface's pixel (x * scale_x + offset_x, y * scale_y + offset_y). A surface carries a device
// scale when the page is drawn at another resolution than it is written at (tiff-g3 pages:
// class_f_layout.h); every other image surface has scale 1 and offset 0.
struct DeviceMapping {
  double scale_x = 1;
  double scale_y = 1;
  double offset_x = 0;
  double offset_y = 0;
};
DeviceMapping DeviceMappingOf(cairo_surface_t* surface);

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
