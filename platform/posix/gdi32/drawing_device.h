// The device that draws: each drawing call goes onto the surface of its device context
// (DeviceContext::Surface), as gdi_text.cpp (text), gdi_drawing.cpp (lines and rectangles) and
// stretch_blt.cpp (bitmaps) draw it, which define its calls. Every device context has one; a
// records job's recording device stands in front of it.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_DRAWING_DEVICE_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_DRAWING_DEVICE_H_

#include "platform/posix/gdi32/device_context.h"
#include "platform/posix/gdi32/graphics_device.h"

namespace plat::posix {

class DrawingDevice final : public GraphicsDevice {
 public:
  explicit DrawingDevice(DeviceContext& context) : context_(context) {}
  DrawingDevice(const DrawingDevice&) = delete;
  DrawingDevice& operator=(const DrawingDevice&) = delete;

  void TextOut(const DcState& state, const TextOutCall& call) override;
  void Line(const DcState& state, POINT from, POINT to) override;
  void Rectangle(const DcState& state, const RectangleCall& call) override;
  BOOL StretchBlt(const StretchBltCall& call) override;

 private:
  // The surface to draw on now (DeviceContext::Surface). Throws std::bad_alloc, which fails the
  // call and its job, when it is a bilevel page and the memory to draw on it is not there: cairo's
  // unsmoothed scan converter frees its work twice when one of its own allocations fails, which
  // would end the run.
  DrawSurface Target();

  DeviceContext& context_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_DRAWING_DEVICE_H_
