// Text on a device context: background mode, text colour and alignment as the device context
// keeps them, measuring (GetTextExtentPoint32A) and drawing (TextOutA) narrow text in the
// selected font.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_GDI_TEXT_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_GDI_TEXT_H_

#include "platform/platform.h"
#include "platform/posix/gdi32/device_context.h"
#include "platform/posix/gdi32/graphics_device.h"

namespace plat::posix {

int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF color);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);

// How TextOut's glyphs reach the page: written into a bilevel page's bits wherever that gives
// cairo's pixels (the drawing device's way), or always drawn by cairo.
enum class GlyphPath { kInkWhereSame, kCairo };

// Draws TextOut's `call` with `state` on `surface` (a null context: nowhere), `stretch` the
// device's pixels across per drawn pixel (DeviceContext::TextStretch); the path its glyphs took.
GlyphPath DrawTextOut(const DrawSurface& surface, const DcState& state, const TextOutCall& call,
                      double stretch, GlyphPath path);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_GDI_TEXT_H_
