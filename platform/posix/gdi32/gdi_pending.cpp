// The GDI object, text and drawing calls before the emulation draws: each fails with
// ERROR_CALL_NOT_IMPLEMENTED. Replaced by the device-context emulation.
#include "platform/posix/base/last_error.h"
#include "platform/posix/gdi32/gdi_drawing.h"
#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/posix/gdi32/gdi_text.h"

namespace plat::posix {
namespace {
template <class T>
T NotYet(T result) {
  SetError(ERROR_CALL_NOT_IMPLEMENTED);
  return result;
}
}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA*) { return NotYet<HFONT>(nullptr); }
HPEN CreatePen(int, int, COLORREF) { return NotYet<HPEN>(nullptr); }
HGDIOBJ GetStockObject(int) { return NotYet<HGDIOBJ>(nullptr); }
HGDIOBJ SelectObject(HDC, HGDIOBJ) { return NotYet<HGDIOBJ>(nullptr); }
BOOL DeleteObject(HGDIOBJ) { return NotYet(FALSE); }
int GetObjectA(HANDLE, int, void*) { return NotYet(0); }
HDC CreateCompatibleDC(HDC) { return NotYet<HDC>(nullptr); }
int SetBkMode(HDC, int) { return NotYet(0); }
COLORREF SetTextColor(HDC, COLORREF) { return NotYet<COLORREF>(0xFFFFFFFFu); }
UINT SetTextAlign(HDC, UINT) { return NotYet<UINT>(GDI_ERROR); }
UINT GetTextAlign(HDC) { return NotYet<UINT>(GDI_ERROR); }
BOOL GetTextExtentPoint32A(HDC, LPCSTR, int, SIZE*) { return NotYet(FALSE); }
BOOL TextOutA(HDC, int, int, LPCSTR, int) { return NotYet(FALSE); }
BOOL MoveToEx(HDC, int, int, POINT*) { return NotYet(FALSE); }
BOOL LineTo(HDC, int, int) { return NotYet(FALSE); }
BOOL Rectangle(HDC, int, int, int, int) { return NotYet(FALSE); }
BOOL StretchBlt(HDC, int, int, int, int, HDC, int, int, int, int, DWORD) { return NotYet(FALSE); }

}  // namespace plat::posix
