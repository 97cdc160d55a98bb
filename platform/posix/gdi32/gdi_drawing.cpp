// Lines and rectangles with the selected pen and brush; the pixels they cover are those of
// pen_paths.h. LineTo draws from the current position and moves it to the end point;
// Rectangle neither uses nor moves it. A printer device context draws only on an open page.
#include "platform/posix/gdi32/gdi_drawing.h"

#include <algorithm>
#include <cstdint>

#include "platform/posix/base/last_error.h"
#include "platform/posix/gdi32/device_context.h"
#include "platform/posix/gdi32/drawing_device.h"
#include "platform/posix/gdi32/ink.h"
#include "platform/posix/gdi32/ink_bits.h"
#include "platform/posix/gdi32/pen_paths.h"

namespace plat::posix {
namespace {

DeviceContext* FindDc(HDC dc) {
  DeviceContext* context = DcFromHandle(dc);
  if (context == nullptr) SetError(ERROR_INVALID_HANDLE);
  return context;
}

GraphicsDevice* DeviceOrFail(DeviceContext& context) {
  GraphicsDevice* device = context.Device();
  if (device == nullptr) SetError(ERROR_INVALID_PARAMETER);
  return device;
}

void DrawLine(const DrawSurface& surface, const PenObject& pen, POINT from, POINT to) {
  cairo_t* cr = surface.cr;
  cairo_save(cr);
  UseColor(cr, pen.color(), surface.bilevel);
  if (pen.pixel_width() == 1) {
    AddThinLine(cr, SizeOf(cr), from, to);
    FillCurrentPath(cr);
  } else {
    StrokeWideLine(cr, SizeOf(cr), from, to, pen.pixel_width());
  }
  cairo_restore(cr);
}

void DrawRectangle(const DrawSurface& surface, const DcState& state, std::int64_t left,
                   std::int64_t top, std::int64_t right, std::int64_t bottom) {
  cairo_t* cr = surface.cr;
  const SurfaceSize size = SizeOf(cr);
  cairo_save(cr);
  if (!state.brush().hollow()) {
    UseColor(cr, state.brush().color(), surface.bilevel);
    AddPixelBox(cr, size, left, top, right - 1, bottom - 1);
    FillCurrentPath(cr);
  }
  const PenObject& pen = state.pen();
  if (pen.draws()) {
    UseColor(cr, pen.color(), surface.bilevel);
    if (pen.pixel_width() == 1) {
      AddThinFrame(cr, size, left, top, right, bottom);
      FillCurrentPath(cr);
    } else {
      StrokeWideFrame(cr, size, left, top, right, bottom, pen.pixel_width());
    }
  }
  cairo_restore(cr);
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) return FALSE;
  POINT& position = context->state().attributes.position;
  if (previous != nullptr) *previous = position;
  position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) return FALSE;
  GraphicsDevice* device = DeviceOrFail(*context);
  if (device == nullptr) return FALSE;
  DcState& state = context->state();
  const POINT to{x, y};
  device->Line(state, state.attributes.position, to);
  state.attributes.position = to;
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) return FALSE;
  GraphicsDevice* device = DeviceOrFail(*context);
  if (device == nullptr) return FALSE;
  device->Rectangle(context->state(), RectangleCall{left, top, right, bottom});
  return TRUE;
}

void DrawingDevice::Line(const DcState& state, POINT from, POINT to) {
  const DrawSurface surface = Target();
  if (surface.cr != nullptr && state.pen().draws()) DrawLine(surface, state.pen(), from, to);
}

void DrawingDevice::Rectangle(const DcState& state, const RectangleCall& call) {
  const DrawSurface surface = Target();
  if (surface.cr == nullptr) return;
  // Corners given in either order describe the same rectangle.
  DrawRectangle(surface, state, std::min(call.left, call.right), std::min(call.top, call.bottom),
                std::max(call.left, call.right), std::max(call.top, call.bottom));
}

}  // namespace plat::posix
