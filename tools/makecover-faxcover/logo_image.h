// The logo of makecover-faxcover: a PNG, JPEG or BMP file, told apart by its first bytes and
// decoded (libpng, libjpeg, the emulation's BMP decoder) into pixels, and written again as the
// 24-bit BMP file the core's logo path loads (LoadImageA). A PNG's transparency is laid on white,
// as on paper. A file of another kind, or one that does not decode, is refused with the reason.
#ifndef MAKECOVER_TOOLS_FAXCOVER_LOGO_IMAGE_H_
#define MAKECOVER_TOOLS_FAXCOVER_LOGO_IMAGE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/posix/user32/bmp_decoder.h"

namespace mc::tools {

// The pixels of the image in `file` (the whole file; at most kMaxBitmapPixels of them), or
// nullopt with the reason in `error` ("not a PNG, JPEG or BMP image", "a damaged PNG image").
std::optional<plat::posix::DecodedBitmap> DecodeLogo(std::span<const std::uint8_t> file,
                                                     std::string& error);

// `image` scaled to `width` x `height` pixels (each output pixel the mean of the pixels it
// covers), as a bottom-up 24-bit BMP file.
std::string LogoBmp(const plat::posix::DecodedBitmap& image, int width, int height);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_LOGO_IMAGE_H_
