#include "platform/posix/user32/bmp_decoder.h"

#include "platform/posix/user32/bmp_info.h"
#include "platform/posix/user32/bmp_rle.h"
#include "platform/posix/user32/bmp_rows.h"

namespace plat::posix {

std::optional<DecodedBitmap> DecodeBmp(std::span<const std::uint8_t> file) {
  const auto info = bmp::ReadBmpInfo(file);
  if (!info) return std::nullopt;
  const bool rle =
      info->coding == bmp::PixelCoding::kRle8 || info->coding == bmp::PixelCoding::kRle4;
  if (rle || info->coding == bmp::PixelCoding::kIndexed) {
    auto indexes = rle ? bmp::DecodeRle(*info) : bmp::DecodeIndexRows(*info);
    if (!indexes) return std::nullopt;
    std::vector<std::uint32_t> palette = info->palette;
    palette.resize(256, 0);  // an index beyond the file's palette is black
    return DecodedBitmap{info->width, info->height, {}, std::move(*indexes), std::move(palette)};
  }
  auto pixels = bmp::DecodeRows(*info);
  if (!pixels) return std::nullopt;
  return DecodedBitmap{info->width, info->height, std::move(*pixels), {}, {}};
}

}  // namespace plat::posix
