// What every device context of the emulation has: its drawing state (dc_state.h), the device its
// drawing calls go to (graphics_device.h) and the surface that device draws on.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_DEVICE_CONTEXT_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_DEVICE_CONTEXT_H_

#include <cairo.h>

#include <memory>

#include "platform/platform.h"
#include "platform/posix/base/kernel_object.h"
#include "platform/posix/gdi32/dc_state.h"
#include "platform/posix/gdi32/graphics_device.h"

namespace plat::posix {

struct CairoDestroyer {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoDestroyer>;

// A cairo context on an image surface, in device pixels.
struct DrawSurface {
  cairo_t* cr = nullptr;  // null: the drawing goes nowhere
  bool bilevel = false;   // black and white only, never antialiased
  CairoContext owned;     // set when `cr` was made for this one call
};

class DeviceContext : public KernelObject {
 public:
  explicit DeviceContext(bool takes_bitmaps) : state_(takes_bitmaps) {}

  DcState& state() { return state_; }

  // The device the drawing calls go to now; null when this device context cannot draw now (a
  // printer between pages), and the call fails.
  virtual GraphicsDevice* Device() = 0;

  // What the drawing device draws on: a surface with a null context when the drawing is lost (a
  // memory device context that holds its default bitmap). Asked only while Device() is not null.
  virtual DrawSurface Surface() = 0;

  // The device's pixels across per drawn pixel, for text (font_face.h): 1 unless the page is
  // drawn at another resolution than its device has.
  virtual double TextStretch() const { return 1; }

 private:
  DcState state_;
};

// The live device context behind `dc`, or null.
DeviceContext* DcFromHandle(HDC dc);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_DEVICE_CONTEXT_H_
