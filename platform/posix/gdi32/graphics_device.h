// The device behind a device context, as a printer driver is behind GDI: the drawing calls reach
// it once GDI has checked their arguments and resolved what they draw with (the device
// context's state, a text's extent, the current position), and the print job's calls tell it of
// the job's document and pages.
//
// A device either draws (drawing_device.h: onto the surface of its device context) or records
// and hands every call on to the device behind it (recording_device.h: a records job's, chosen by
// the printer's format), so that drawing and recording never run in each other's code.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_GRAPHICS_DEVICE_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_GRAPHICS_DEVICE_H_

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/faxdrv/page_writer.h"
#include "platform/posix/gdi32/dc_state.h"

namespace plat::posix {

// TextOutA's text at its reference point: (x, y), or the current position with TA_UPDATECP.
struct TextOutCall {
  POINT at{};
  std::string_view narrow_text;  // in the selected font's code page
  SIZE extent{};                 // as GetTextExtentPoint32A measures it in that font
};

struct RectangleCall {
  int left = 0;  // the corners as given, in either order
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// StretchBlt(SRCCOPY) with the extents as given (a negative one mirrors its axis).
struct StretchBltCall {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  const BitmapObject* source = nullptr;  // the source device context's bitmap
  bool source_is_target = false;         // a memory device context copying onto itself
  int source_x = 0;
  int source_y = 0;
  int source_width = 0;
  int source_height = 0;
  DWORD rop = SRCCOPY;
};

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  virtual void TextOut(const DcState& state, const TextOutCall& call) = 0;
  // One LineTo: from the current position to `to`.
  virtual void Line(const DcState& state, POINT from, POINT to) = 0;
  virtual void Rectangle(const DcState& state, const RectangleCall& call) = 0;
  // FALSE, with the last error set, when the copy could not be drawn.
  virtual BOOL StretchBlt(const StretchBltCall& call) = 0;

  // A printer device context's job, in order: StartDoc, then StartPage (its page is open and
  // cleared) and EndPage for each page, then EndDoc. A device that draws has nothing to do on
  // them (the device context keeps the job's pages).
  // `doc_name` and `output` as StartDocA was given them (no document name: empty; no output,
  // the printer's port: null).
  virtual void StartDoc(const std::string& /*doc_name*/, const char* /*output*/) {}
  virtual void StartPage(const PageGeometry& /*geometry*/) {}
  virtual void EndPage() {}
  virtual void EndDoc() {}
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_GRAPHICS_DEVICE_H_
