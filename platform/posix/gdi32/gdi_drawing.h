// Drawing on a device context with its selected pen and brush: lines from the current
// position, rectangles, and copying a bitmap from a memory device context (StretchBlt).
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_GDI_DRAWING_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_GDI_DRAWING_H_

#include "platform/platform.h"

namespace plat::posix {

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL StretchBlt(HDC dest, int dest_x, int dest_y, int dest_width, int dest_height, HDC source,
                int source_x, int source_y, int source_width, int source_height, DWORD rop);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_GDI_DRAWING_H_
