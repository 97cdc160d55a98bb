// A bilevel page: a CAIRO_FORMAT_A1 image surface made once and cleared for every page.
//
// cairo keeps only coverage in an A1 surface: a pixel that drawing covers is ink (bit 1),
// whatever the colour of the source; paper is drawn with CAIRO_OPERATOR_CLEAR. Clearing a page
// is one memset of the pixel data. Rows are handed out as fax rows: one bit a pixel, the first
// pixel in the most significant bit, 1 for ink (as PHOTOMETRIC_MINISWHITE has it).
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_INK_PAGE_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_INK_PAGE_H_

#include <cairo.h>

#include <cstddef>
#include <vector>

#include "platform/posix/faxdrv/cairo_handle.h"
#include "platform/posix/faxdrv/first_pixel.h"

namespace plat::posix {

class InkPage {
 public:
  // False when the surface cannot be made (too large, no memory).
  bool Make(int width, int height);
  bool made() const { return surface_ != nullptr; }
  cairo_surface_t* surface() const { return surface_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t row_bytes() const { return row_bytes_; }

  // Every pixel back to paper (and the surface told its data changed).
  void Clear();

  // Row `y` of the drawn page, flushed: null when the row holds no ink (no copy is made),
  // else the row as a fax row in a buffer of the page's, valid until the next call.
  const unsigned char* FaxRow(int y);

  // How the page's own rows hold their pixels: cairo's A1 order on this machine.
  static constexpr FirstPixel kInkRowOrder = kA1FirstPixel;

  // Row `y` of the drawn page as the page holds it, pixels in kInkRowOrder, without a copy: null
  // when the row holds no ink. The bits past the last pixel are not the page's; the pointer is
  // good until the page is drawn on or cleared. The page must have been flushed
  // (cairo_surface_flush) since it was last drawn on.
  const unsigned char* InkRow(int y) const;

 private:
  SurfaceHandle surface_;
  int width_ = 0;
  int height_ = 0;
  std::size_t row_bytes_ = 0;
  std::vector<unsigned char> row_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_INK_PAGE_H_
