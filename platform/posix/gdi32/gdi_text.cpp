// Text on a device context. TextOutA places the text's box (its extent in the selected font)
// by the alignment: TA_LEFT, TA_CENTER (the box's middle, extent / 2 to the left) or TA_RIGHT
// at x; TA_TOP, TA_BASELINE (the font's ascent above) or TA_BOTTOM at y. With TA_UPDATECP the
// current position is the reference point instead of (x, y), and it moves on by the extent
// (left aligned) or back by it (right aligned). In OPAQUE mode the box is filled with the
// background colour first; the text is drawn in the text colour.
//
// On a bilevel page whose pixels are the device's own (no Class F scaling) the glyphs of text
// drawn at the font's em are written straight into the page's bits, as FreeType renders them for
// a monochrome target: the pixels cairo would give, at a fraction of its cost (cairo places glyphs
// at whole pixels and draws the same mono rendering). Stretched text, text that is shaped or
// needs another face, and any other surface keep to cairo.
#include "platform/posix/gdi32/gdi_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/posix/base/last_error.h"
#include "platform/posix/gdi32/device_context.h"
#include "platform/posix/gdi32/drawing_device.h"
#include "platform/posix/gdi32/ink.h"
#include "platform/posix/gdi32/ink_bits.h"
#include "platform/posix/gdi32/pen_paths.h"
#include "platform/posix/gdi32/surface_pixels.h"

namespace plat::posix {
namespace {

constexpr COLORREF kInvalidColor = 0xFFFFFFFFu;
constexpr UINT kHorizontalAlign = TA_CENTER;  // TA_LEFT, TA_RIGHT or TA_CENTER
constexpr UINT kVerticalAlign = TA_BASELINE;  // TA_TOP, TA_BOTTOM or TA_BASELINE

DeviceContext* FindDc(HDC dc) {
  DeviceContext* context = DcFromHandle(dc);
  if (context == nullptr) SetError(ERROR_INVALID_HANDLE);
  return context;
}

bool ValidText(LPCSTR text, int length) {
  if (length < 0 || (text == nullptr && length > 0)) {
    SetError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

struct TextBox {
  std::int64_t left = 0;
  std::int64_t top = 0;
  SIZE extent{};
};

TextBox PlaceText(POINT at, SIZE extent, int ascent, UINT align) {
  TextBox box{at.x, at.y, extent};
  switch (align & kHorizontalAlign) {
    case TA_RIGHT:
      box.left -= extent.cx;
      break;
    case TA_CENTER:
      box.left -= extent.cx / 2;
      break;
    default:
      break;
  }
  switch (align & kVerticalAlign) {
    case TA_BOTTOM:
      box.top -= extent.cy;
      break;
    case TA_BASELINE:
      box.top -= ascent;
      break;
    default:
      break;
  }
  return box;
}

bool OnSurface(const TextBox& box, SurfaceSize size) {
  return box.left < size.width && box.top < size.height && box.left + box.extent.cx > 0 &&
         box.top + box.extent.cy > 0;
}

// The part of a text's advance that its alignment puts left of the reference point.
double AlignedPart(UINT align) {
  switch (align & kHorizontalAlign) {
    case TA_RIGHT:
      return 1;
    case TA_CENTER:
      return 0.5;
    default:
      return 0;
  }
}

// Draws the text whose box PlaceText gave for the reference point x `anchor_x`.
GlyphPath DrawText(const DrawSurface& surface, const DcState& state, const TextBox& box,
                   int anchor_x, std::string_view narrow, double stretch, GlyphPath path) {
  cairo_t* cr = surface.cr;
  const SurfaceSize size = SizeOf(cr);
  if (!OnSurface(box, size)) return path;
  const DcAttributes& a = state.attributes;
  const RealizedFont& font = state.font().realized();
  // On the surface, so the top is within a text's height of it and fits an int.
  const int top = static_cast<int>(box.top);
  const TextLayout layout{stretch, AlignedPart(a.text_align)};
  cairo_save(cr);
  if (a.background_mode == OPAQUE) {
    UseColor(cr, a.background_color, surface.bilevel);
    AddPixelBox(cr, size, box.left, box.top, box.left + box.extent.cx, box.top + box.extent.cy);
    FillCurrentPath(cr);
  }
  if (path == GlyphPath::kInkWhereSame && surface.bilevel) {
    if (std::optional<InkBits> page = InkBitsOf(cr)) {
      page->ink = IsInk(a.text_color);
      if (font.DrawInk(*page, anchor_x, top, narrow, layout)) {
        cairo_surface_mark_dirty(cairo_get_target(cr));
        cairo_restore(cr);
        return GlyphPath::kInkWhereSame;
      }
    }
  }
  if (surface.bilevel) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
  }
  UseColor(cr, a.text_color, surface.bilevel);
  font.Draw(cr, anchor_x, top, narrow, layout);
  cairo_restore(cr);
  return GlyphPath::kCairo;
}

}  // namespace

int SetBkMode(HDC dc, int mode) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) return 0;
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int previous = context->state().attributes.background_mode;
  context->state().attributes.background_mode = mode;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) return kInvalidColor;
  const COLORREF previous = context->state().attributes.text_color;
  context->state().attributes.text_color = color;
  return previous;
}

UINT SetTextAlign(HDC dc, UINT align) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) return GDI_ERROR;
  const UINT previous = context->state().attributes.text_align;
  context->state().attributes.text_align = align;
  return previous;
}

UINT GetTextAlign(HDC dc) {
  DeviceContext* context = FindDc(dc);
  return context != nullptr ? context->state().attributes.text_align : GDI_ERROR;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr || !ValidText(text, length)) return FALSE;
  if (size == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *size = context->state().font().realized().Measure(
      std::string_view(text, static_cast<std::size_t>(length)), context->TextStretch());
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr || !ValidText(text, length)) return FALSE;
  GraphicsDevice* device = context->Device();
  if (device == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DcState& state = context->state();
  DcAttributes& a = state.attributes;
  const std::string_view narrow(text, static_cast<std::size_t>(length));
  const SIZE extent = state.font().realized().Measure(narrow, context->TextStretch());
  const bool update_position = (a.text_align & TA_UPDATECP) != 0;
  const POINT at = update_position ? a.position : POINT{x, y};
  device->TextOut(state, TextOutCall{at, narrow, extent});
  if (update_position) {
    const UINT horizontal = a.text_align & kHorizontalAlign;
    const std::int64_t from = at.x;
    if (horizontal == TA_LEFT) a.position.x = static_cast<LONG>(from + extent.cx);
    if (horizontal == TA_RIGHT) a.position.x = static_cast<LONG>(from - extent.cx);
  }
  return TRUE;
}

GlyphPath DrawTextOut(const DrawSurface& surface, const DcState& state, const TextOutCall& call,
                      double stretch, GlyphPath path) {
  if (surface.cr == nullptr) return path;
  const RealizedFont& font = state.font().realized();
  return DrawText(surface, state,
                  PlaceText(call.at, call.extent, font.ascent(), state.attributes.text_align),
                  call.at.x, call.narrow_text, stretch, path);
}

void DrawingDevice::TextOut(const DcState& state, const TextOutCall& call) {
  DrawTextOut(Target(), state, call, context_.TextStretch(), GlyphPath::kInkWhereSame);
}

}  // namespace plat::posix
