// The stock objects GetStockObject gives out, made once per process and never destroyed, and the
// defaults a new device context starts with: BLACK_PEN, WHITE_BRUSH, SYSTEM_FONT and, in a
// memory device context, a 1x1 default bitmap.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_STOCK_OBJECTS_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_STOCK_OBJECTS_H_

#include "platform/posix/gdi32/gdi_object.h"

namespace plat::posix {

// The stock object of GetStockObject index `index`, or null for an index that names none.
GdiObject* StockObject(int index);

// The bitmap every memory device context holds until another is selected.
BitmapObject& DefaultBitmap();

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_STOCK_OBJECTS_H_
