// The GDI objects behind HFONT, HPEN, HBRUSH and HBITMAP handles, kept in the handle table
// (base/kernel_object.h).
//
// Lifetime: an object lives until DeleteObject, except while a device context holds it
// selected. DeleteObject of a selected object succeeds but is deferred: the object is retired at
// once (no call takes its handle any more: SelectObject and GetObjectA fail, a second
// DeleteObject fails) and keeps serving the device contexts that hold it until the last of them
// replaces it or is deleted, when it is destroyed. Stock objects are never destroyed and
// DeleteObject of one succeeds and does nothing.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_GDI_OBJECT_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_GDI_OBJECT_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/base/kernel_object.h"
#include "platform/posix/gdi32/font/font_face.h"

namespace plat::posix {

enum class GdiKind { kFont, kPen, kBrush, kBitmap };

class GdiObject : public KernelObject {
 public:
  explicit GdiObject(GdiKind kind) : kind_(kind) {}

  GdiKind kind() const { return kind_; }
  HANDLE handle() const { return handle_; }
  bool stock() const { return stock_; }
  bool retired() const { return retired_; }
  int selections() const { return selections_; }

  // Bookkeeping of AddGdiObject, DeleteObject and device-context slots.
  void Adopted(HANDLE handle, bool stock) {
    handle_ = handle;
    stock_ = stock;
  }
  void Retire() { retired_ = true; }
  void Selected() { ++selections_; }
  // One device context let go; true when the object is now to be destroyed.
  bool Deselected() { return --selections_ == 0 && retired_ && !stock_; }

 private:
  GdiKind kind_;
  HANDLE handle_ = nullptr;
  bool stock_ = false;
  bool retired_ = false;
  int selections_ = 0;
};

class FontObject final : public GdiObject {
 public:
  explicit FontObject(const LOGFONTA& logfont);
  const LOGFONTA& logfont() const { return logfont_; }
  // The realised font, made on first use.
  const RealizedFont& realized() const;

 private:
  LOGFONTA logfont_;
  mutable std::shared_ptr<const RealizedFont> realized_;
};

class PenObject final : public GdiObject {
 public:
  PenObject(int style, int width, COLORREF color)
      : GdiObject(GdiKind::kPen), style_(style), width_(width), color_(color) {}
  int style() const { return style_; }
  int width() const { return width_; }  // as created
  COLORREF color() const { return color_; }
  bool draws() const { return style_ != PS_NULL; }
  // Pixels across: widths below 2 draw the one-pixel (cosmetic) line; a width beyond any
  // page's size draws as one of 65536, which covers the same pixels of a page.
  int pixel_width() const { return width_ < 1 ? 1 : (width_ > 65536 ? 65536 : width_); }

 private:
  int style_;
  int width_;
  COLORREF color_;
};

class BrushObject final : public GdiObject {
 public:
  BrushObject(bool hollow, COLORREF color)
      : GdiObject(GdiKind::kBrush), hollow_(hollow), color_(color) {}
  bool hollow() const { return hollow_; }
  COLORREF color() const { return color_; }

 private:
  bool hollow_;
  COLORREF color_;
};

// A 32-bit bitmap: width x height pixels, top row first, each 0x00RRGGBB (the layout of a cairo
// RGB24 image, so a memory device context draws on it in place).
// A bitmap's pixels are kept as colours (0x00RRGGBB), or, for a bitmap of at most 256 colours
// such as a BMP file with a palette, as one palette index a pixel with the palette (a quarter of
// the memory). Drawing on the bitmap (data()) turns it into colours first.
class BitmapObject final : public GdiObject {
 public:
  BitmapObject(int width, int height, std::vector<std::uint32_t> pixels)
      : GdiObject(GdiKind::kBitmap), width_(width), height_(height), pixels_(std::move(pixels)) {}
  // `palette` holds 256 colours.
  BitmapObject(int width, int height, std::vector<std::uint8_t> indexes,
               std::vector<std::uint32_t> palette)
      : GdiObject(GdiKind::kBitmap),
        width_(width),
        height_(height),
        indexes_(std::move(indexes)),
        palette_(std::move(palette)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t pixel(int x, int y) const {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x);
    return indexes_.empty() ? pixels_[at] : palette_[indexes_[at]];
  }
  // The pixels as colours, for drawing on them (may allocate them: std::bad_alloc).
  std::uint32_t* data();
  // A copy of the pixels as colours.
  std::vector<std::uint32_t> Colours() const;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint8_t> indexes_;
  std::vector<std::uint32_t> palette_;
};

// Puts `object` into the handle table and returns its handle.
HANDLE AddGdiObject(std::unique_ptr<GdiObject> object, bool stock = false);

// The object behind `handle` that DeleteObject has not retired, or null.
GdiObject* FindGdiObject(HANDLE handle);

// A device context let go of `object`: destroys it when it was retired and no other holds it.
void ReleaseGdiObject(GdiObject& object);

// A bitmap of `width` x `height` pixels (top row first, 0x00RRGGBB each); null when a size is
// not positive or `pixels` does not hold exactly that many.
HBITMAP CreateBitmapObject(int width, int height, std::vector<std::uint32_t> pixels);
// The same from palette indexes and a palette of 256 colours.
HBITMAP CreateBitmapObject(int width, int height, std::vector<std::uint8_t> indexes,
                           std::vector<std::uint32_t> palette);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_GDI_OBJECT_H_
