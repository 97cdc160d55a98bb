#include "platform/posix/gdi32/dc_state.h"

#include "platform/posix/gdi32/stock_objects.h"

namespace plat::posix {
namespace {

template <class T>
T* Hold(GdiObject* object) {
  T* typed = static_cast<T*>(object);
  typed->Selected();
  return typed;
}

}  // namespace

DcState::DcState(bool takes_bitmaps)
    : font_(Hold<FontObject>(StockObject(SYSTEM_FONT))),
      pen_(Hold<PenObject>(StockObject(BLACK_PEN))),
      brush_(Hold<BrushObject>(StockObject(WHITE_BRUSH))) {
  if (takes_bitmaps) bitmap_ = Hold<BitmapObject>(&DefaultBitmap());
}

DcState::~DcState() {
  ReleaseGdiObject(*font_);
  ReleaseGdiObject(*pen_);
  ReleaseGdiObject(*brush_);
  if (bitmap_ != nullptr) ReleaseGdiObject(*bitmap_);
}

template <class T>
HGDIOBJ DcState::Replace(T*& slot, GdiObject& object) {
  T* previous = slot;
  HGDIOBJ previous_handle = previous->handle();
  if (previous == &object) return previous_handle;
  slot = Hold<T>(&object);
  ReleaseGdiObject(*previous);  // may destroy it when it was deleted while selected
  return previous_handle;
}

HGDIOBJ DcState::Select(GdiObject& object) {
  switch (object.kind()) {
    case GdiKind::kFont:
      return Replace(font_, object);
    case GdiKind::kPen:
      return Replace(pen_, object);
    case GdiKind::kBrush:
      return Replace(brush_, object);
    case GdiKind::kBitmap:
      if (bitmap_ == nullptr) return nullptr;
      if (&object != bitmap_ && !object.stock() && object.selections() > 0) return nullptr;
      return Replace(bitmap_, object);
  }
  return nullptr;
}

}  // namespace plat::posix
