// Owners of the renderer's GDI handles: a created object is deleted, a selection is undone (the
// object it replaced selected back) and a memory device context is deleted when its owner goes.
// Declare the object before its selection, so that the object leaves the device context before
// it is deleted. A null handle (a call that failed) is left alone.
#ifndef MAKECOVER_RENDER_GDI_HANDLES_H_
#define MAKECOVER_RENDER_GDI_HANDLES_H_

#include "platform/platform.h"

namespace mc {

class GdiObject {
 public:
  explicit GdiObject(plat::HGDIOBJ object) : object_(object) {}
  ~GdiObject() {
    if (object_ != nullptr) plat::DeleteObject(object_);
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  plat::HGDIOBJ get() const { return object_; }
  // Gives the object up to a new owner.
  plat::HGDIOBJ release() {
    plat::HGDIOBJ object = object_;
    object_ = nullptr;
    return object;
  }

 private:
  plat::HGDIOBJ object_;
};

class Selection {
 public:
  Selection(plat::HDC dc, plat::HGDIOBJ object)
      : dc_(dc), replaced_(object != nullptr ? plat::SelectObject(dc, object) : nullptr) {}
  ~Selection() {
    if (replaced_ != nullptr) plat::SelectObject(dc_, replaced_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  plat::HDC dc_;
  plat::HGDIOBJ replaced_;
};

class MemoryDc {
 public:
  explicit MemoryDc(plat::HDC compatible_with) : dc_(plat::CreateCompatibleDC(compatible_with)) {}
  ~MemoryDc() {
    if (dc_ != nullptr) plat::DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;

  plat::HDC get() const { return dc_; }

 private:
  plat::HDC dc_;
};

}  // namespace mc

#endif  // MAKECOVER_RENDER_GDI_HANDLES_H_
