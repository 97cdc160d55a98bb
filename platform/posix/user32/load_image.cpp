#include "platform/posix/user32/load_image.h"

#include "platform/posix/base/last_error.h"

namespace plat::posix {

// Bitmaps are not loaded before the emulation draws them.
HANDLE LoadImageA(HINSTANCE, LPCSTR, UINT, int, int, UINT) {
  SetError(ERROR_CALL_NOT_IMPLEMENTED);
  return nullptr;
}

}  // namespace plat::posix
