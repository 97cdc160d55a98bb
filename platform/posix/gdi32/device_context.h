// What every device context of the emulation has: its drawing state (dc_state.h), the surface
// its drawing goes to, and the job its drawing calls are recorded in (printer device contexts
// only).
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_DEVICE_CONTEXT_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_DEVICE_CONTEXT_H_

#include <cairo.h>

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "platform/platform.h"
#include "platform/posix/base/kernel_object.h"
#include "platform/posix/gdi32/dc_state.h"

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

  // Where drawing goes now: nullopt when this device context cannot draw now (a printer
  // between pages); a surface with a null context when the drawing is lost (a memory device
  // context that holds its default bitmap).
  virtual std::optional<DrawSurface> Surface() = 0;

  // The device's pixels across per drawn pixel, for text (font_face.h): 1 unless the page is
  // drawn at another resolution than its device has.
  virtual double TextStretch() const { return 1; }

  // Whether this device context keeps records of its drawing calls (a printer's whose format is
  // records); a call builds its record only then.
  virtual bool KeepsRecords() const { return false; }
  // Whether a call is to build its record now: only when KeepsRecords(), and only while the
  // memory to build one is there. A record's JSON that runs out of memory half-built cannot be
  // unwound safely (its destructor allocates), so a record job that lacks that memory fails
  // instead, and its page is never published.
  virtual bool RecordsNow() { return KeepsRecords(); }
  // Adds one drawing call to the job's records.
  virtual void Record(const nlohmann::json& /*record*/) {}

 private:
  DcState state_;
};

// The live device context behind `dc`, or null.
DeviceContext* DcFromHandle(HDC dc);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_DEVICE_CONTEXT_H_
