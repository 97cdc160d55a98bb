// Text on a device context: background mode, text colour and alignment as the device context
// keeps them, measuring (GetTextExtentPoint32A) and drawing (TextOutA) narrow text in the
// selected font.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_GDI_TEXT_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_GDI_TEXT_H_

#include "platform/platform.h"

namespace plat::posix {

int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF color);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_GDI_TEXT_H_
