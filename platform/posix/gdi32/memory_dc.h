// Memory device contexts (CreateCompatibleDC): a device context whose drawing goes to the bitmap
// selected into it. It starts with the 1x1 default bitmap, on which nothing is drawn; DeleteDC
// (print_dc.h) deletes it like any other device context.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_MEMORY_DC_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_MEMORY_DC_H_

#include "platform/posix/gdi32/device_context.h"
#include "platform/posix/gdi32/drawing_device.h"

namespace plat::posix {

class MemoryDc final : public DeviceContext {
 public:
  MemoryDc() : DeviceContext(true) {}
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;

  GraphicsDevice* Device() override { return &drawing_; }
  DrawSurface Surface() override;

 private:
  DrawingDevice drawing_{*this};
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_MEMORY_DC_H_
