// LoadImageA for bitmaps from files (IMAGE_BITMAP with LR_LOADFROMFILE): a Windows BMP file
// becomes a GDI bitmap of the emulation.
//
// The name is a Windows-style path (base/host_path.h); the file is read whole, at most
// kMaxImageFileBytes, and decoded by bmp_decoder.h. Only the image's own size is loaded (width
// and height 0) and no module's resources; anything else, and a file that cannot be read or
// decoded, gives null.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_LOAD_IMAGE_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_LOAD_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/platform.h"
#include "platform/posix/user32/bmp_decoder.h"

namespace plat::posix {

// The largest bitmap file read: 64 MiB, far beyond any logo.
constexpr std::size_t kMaxImageFileBytes = 64u << 20;

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);

// LoadImageA's work for a file, with the decoder to use.
using BitmapDecoder = std::optional<DecodedBitmap> (*)(std::span<const std::uint8_t> file);
HANDLE LoadBitmapFile(LPCSTR name, BitmapDecoder decode);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_LOAD_IMAGE_H_
