// GDI objects of the emulation: fonts, pens, brushes and bitmaps, the stock objects, selecting
// them into a device context, and memory device contexts. Handles are entries of the handle
// table (base/kernel_object.h); a handle that is not a live object of the kind a call takes
// fails that call. SelectObject returns the object it replaced; a stock object survives
// DeleteObject.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_GDI_OBJECTS_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_GDI_OBJECTS_H_

#include "platform/platform.h"

namespace plat::posix {

HFONT CreateFontIndirectA(const LOGFONTA* logfont);
HPEN CreatePen(int style, int width, COLORREF color);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HANDLE object, int size, void* buffer);
HDC CreateCompatibleDC(HDC dc);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_GDI_OBJECTS_H_
