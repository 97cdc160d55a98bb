#include "platform/posix/user32/load_image.h"

#include "platform/posix/base/bounded_file.h"
#include "platform/posix/base/host_path.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/gdi32/gdi_object.h"

namespace plat::posix {

HANDLE LoadBitmapFile(LPCSTR name, BitmapDecoder decode) {
  if (name == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HostPath path = MapHostPath(name, PathUse::kExisting);
  if (!path.ok()) {
    SetError(path.error);
    return nullptr;
  }
  const FileRead read = ReadBoundedFile(path.path, kMaxImageFileBytes);
  if (!read.ok()) {
    SetError(read.fault == ReadFault::kMissing ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::optional<DecodedBitmap> bitmap = decode(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()));
  HBITMAP handle = nullptr;
  if (bitmap && !bitmap->indexes.empty()) {
    handle = CreateBitmapObject(bitmap->width, bitmap->height, std::move(bitmap->indexes),
                                std::move(bitmap->palette));
  } else if (bitmap) {
    handle = CreateBitmapObject(bitmap->width, bitmap->height, std::move(bitmap->pixels));
  }
  if (handle == nullptr) SetError(ERROR_INVALID_PARAMETER);  // not a bitmap file it takes
  return handle;
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
  if (instance != nullptr || type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE) == 0 || width != 0 ||
      height != 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadBitmapFile(name, DecodeBmp);
}

}  // namespace plat::posix
