// Owners of the renderer's GDI handles (store/unique_handle.h): a created object is deleted, a
// selection is undone (the object it replaced selected back) and a device context is deleted when
// its owner goes. Declare the object before its selection, so that the object leaves the device
// context before it is deleted. A null handle (a call that failed) is left alone.
#ifndef MAKECOVER_RENDER_GDI_HANDLES_H_
#define MAKECOVER_RENDER_GDI_HANDLES_H_

#include "platform/platform.h"
#include "store/unique_handle.h"

namespace mc {

struct GdiObjectCloser {
  static bool Valid(plat::HGDIOBJ object) { return object != nullptr; }
  static void Close(plat::HGDIOBJ object) { plat::DeleteObject(object); }
};
// A GDI object the renderer made (a font, a pen, a bitmap).
using GdiHandle = UniqueHandle<plat::HGDIOBJ, GdiObjectCloser>;

struct DcCloser {
  static bool Valid(plat::HDC dc) { return dc != nullptr; }
  static void Close(plat::HDC dc) { plat::DeleteDC(dc); }
};
// A device context made by CreateDCA or CreateCompatibleDC.
using DcHandle = UniqueHandle<plat::HDC, DcCloser>;

// Selects the object it replaced back into its device context.
struct SelectBack {
  plat::HDC dc = nullptr;
  static bool Valid(plat::HGDIOBJ replaced) { return replaced != nullptr; }
  void Close(plat::HGDIOBJ replaced) const { plat::SelectObject(dc, replaced); }
};

// `object` selected into `dc` while the selection lives (nothing for a null object).
class Selection : public UniqueHandle<plat::HGDIOBJ, SelectBack> {
 public:
  Selection(plat::HDC dc, plat::HGDIOBJ object)
      : UniqueHandle(object != nullptr ? plat::SelectObject(dc, object) : nullptr, SelectBack{dc}) {
  }
};

}  // namespace mc

#endif  // MAKECOVER_RENDER_GDI_HANDLES_H_
