#include "platform/posix/gdi32/gdi_objects.h"

#include <algorithm>
#include <cstring>

#include "platform/posix/base/last_error.h"
#include "platform/posix/gdi32/device_context.h"
#include "platform/posix/gdi32/gdi_object.h"
#include "platform/posix/gdi32/stock_objects.h"

namespace plat::posix {
namespace {

GdiObject* FindOrFail(HANDLE handle) {
  GdiObject* object = FindGdiObject(handle);
  if (object == nullptr) SetError(ERROR_INVALID_HANDLE);
  return object;
}

// Copies a whole `record` into `buffer`: the size copied, or 0 when `size` is too small.
template <class Record>
int CopyWhole(const Record& record, int size, void* buffer) {
  if (buffer == nullptr) return static_cast<int>(sizeof(Record));
  if (size < static_cast<int>(sizeof(Record))) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, &record, sizeof(Record));
  return static_cast<int>(sizeof(Record));
}

int GetFont(const FontObject& font, int size, void* buffer) {
  if (buffer == nullptr) return static_cast<int>(sizeof(LOGFONTA));
  if (size <= 0) return 0;
  // A font gives as much of its LOGFONTA as the buffer holds.
  const int copied = std::min(size, static_cast<int>(sizeof(LOGFONTA)));
  std::memcpy(buffer, &font.logfont(), static_cast<std::size_t>(copied));
  return copied;
}

LOGPEN PenRecord(const PenObject& pen) {
  LOGPEN record{};
  record.lopnStyle = static_cast<UINT>(pen.style());
  record.lopnWidth.x = pen.width();
  record.lopnColor = pen.color();
  return record;
}

BITMAP BitmapRecord(const BitmapObject& bitmap) {
  BITMAP record{};
  record.bmType = 0;
  record.bmWidth = bitmap.width();
  record.bmHeight = bitmap.height();
  record.bmWidthBytes = bitmap.width() * 4;
  record.bmPlanes = 1;
  record.bmBitsPixel = 32;
  record.bmBits = nullptr;  // the rows are not laid out as a DIB's
  return record;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* logfont) {
  if (logfont == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HFONT>(AddGdiObject(std::make_unique<FontObject>(*logfont)));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_NULL) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HPEN>(AddGdiObject(std::make_unique<PenObject>(style, width, color)));
}

HGDIOBJ GetStockObject(int index) {
  GdiObject* object = StockObject(index);
  if (object == nullptr) SetError(ERROR_INVALID_PARAMETER);
  return object != nullptr ? object->handle() : nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
  DeviceContext* context = DcFromHandle(dc);
  GdiObject* object = FindGdiObject(handle);
  if (context == nullptr || object == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ previous = context->state().Select(*object);
  if (previous == nullptr) SetError(ERROR_INVALID_PARAMETER);
  return previous;
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = FindOrFail(handle);
  if (object == nullptr) return FALSE;
  if (object->stock()) return TRUE;
  if (object->selections() > 0) {
    object->Retire();  // destroyed when the last device context lets go of it
    return TRUE;
  }
  return CloseObject(handle) ? TRUE : FALSE;
}

int GetObjectA(HANDLE handle, int size, void* buffer) {
  const GdiObject* object = FindOrFail(handle);
  if (object == nullptr) return 0;
  switch (object->kind()) {
    case GdiKind::kFont:
      return GetFont(static_cast<const FontObject&>(*object), size, buffer);
    case GdiKind::kPen:
      return CopyWhole(PenRecord(static_cast<const PenObject&>(*object)), size, buffer);
    case GdiKind::kBitmap:
      return CopyWhole(BitmapRecord(static_cast<const BitmapObject&>(*object)), size, buffer);
    case GdiKind::kBrush:
      break;
  }
  SetError(ERROR_INVALID_PARAMETER);  // brushes give no LOGBRUSH here
  return 0;
}

}  // namespace plat::posix
