// The drawing state a device context keeps, as GDI keeps it: the selected font, pen, brush and
// (memory device contexts only) bitmap, the text colour, background colour and mode, the text
// alignment and the current position.
//
// A new state holds SYSTEM_FONT, BLACK_PEN (black, one pixel), WHITE_BRUSH and, for a memory
// device context, the 1x1 default bitmap; black text on a white OPAQUE background, TA_LEFT |
// TA_TOP, position (0, 0).
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_DC_STATE_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_DC_STATE_H_

#include "platform/platform.h"
#include "platform/posix/gdi32/gdi_object.h"

namespace plat::posix {

struct DcAttributes {
  COLORREF text_color = 0x000000;
  COLORREF background_color = 0xFFFFFF;
  int background_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP;
  POINT position{0, 0};
};

class DcState {
 public:
  // `takes_bitmaps`: a memory device context, which holds a bitmap to draw on.
  explicit DcState(bool takes_bitmaps);
  ~DcState();
  DcState(const DcState&) = delete;
  DcState& operator=(const DcState&) = delete;

  const FontObject& font() const { return *font_; }
  const PenObject& pen() const { return *pen_; }
  const BrushObject& brush() const { return *brush_; }
  // The selected bitmap; null for a device context that takes none.
  BitmapObject* bitmap() const { return bitmap_; }

  // Puts `object` in the slot of its kind and returns the handle of the object it replaced
  // (which is destroyed by then when it was deleted while selected); null, and nothing changed,
  // when this device context takes no object of that kind or `object` is a bitmap that another
  // device context holds.
  HGDIOBJ Select(GdiObject& object);

  DcAttributes attributes;

 private:
  template <class T>
  HGDIOBJ Replace(T*& slot, GdiObject& object);

  FontObject* font_;
  PenObject* pen_;
  BrushObject* brush_;
  BitmapObject* bitmap_ = nullptr;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_DC_STATE_H_
