#include "platform/posix/gdi32/drawing_device.h"

#include <cstddef>
#include <new>

#include "platform/posix/base/memory_headroom.h"

namespace plat::posix {
namespace {

// Far more than the scan converter's work for a line across the widest page (a span a pixel).
constexpr std::size_t kScanHeadroom = 1u << 20;

}  // namespace

DrawSurface DrawingDevice::Target() {
  DrawSurface surface = context_.Surface();
  if (surface.cr != nullptr && surface.bilevel && !HasMemoryHeadroom(kScanHeadroom)) {
    throw std::bad_alloc();
  }
  return surface;
}

}  // namespace plat::posix
