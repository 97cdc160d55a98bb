#include "platform/posix/gdi32/device_context.h"

namespace plat::posix {

DeviceContext* DcFromHandle(HDC dc) {
  return ObjectAs<DeviceContext>(reinterpret_cast<HANDLE>(dc));
}

}  // namespace plat::posix
