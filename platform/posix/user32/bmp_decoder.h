// Decoding Windows BMP files: BITMAPFILEHEADER followed by a BITMAPCOREHEADER (OS/2) or a
// BITMAPINFOHEADER and its later versions; 1, 4, 8, 16, 24 and 32 bits per pixel, RLE4 and RLE8,
// bit fields, bottom-up and top-down rows. The header's claims are checked against the file
// (offsets, sizes, palette length) and against a pixel budget before anything is allocated, so a
// damaged or hostile file fails instead of reading out of bounds or asking for huge memory.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_BMP_DECODER_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_BMP_DECODER_H_

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plat::posix {

// The most pixels a decoded bitmap may have (width x height): 16 Mi pixels, 64 MiB decoded (16 MiB
// with a palette), more than any logo needs.
constexpr std::uint64_t kMaxBitmapPixels = 16ull * 1024 * 1024;

struct DecodedBitmap {
  int width = 0;   // pixels, > 0
  int height = 0;  // pixels, > 0
  // width x height pixels, top row first, each 0x00RRGGBB; or, for the forms with a palette
  // (1, 4 and 8 bits, RLE4, RLE8), empty, and the pixels are `indexes` into `palette`.
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> indexes;
  std::vector<std::uint32_t>
      palette;  // 256 colours when there are indexes (black beyond the file's)

  // The pixels as colours, whichever way they are kept.
  std::vector<std::uint32_t> Colours() const {
    if (indexes.empty()) return pixels;
    std::vector<std::uint32_t> colours(indexes.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) colours[i] = palette[indexes[i]];
    return colours;
  }
};

// The image in `file` (the whole BMP file), or nullopt when it is not a BMP file this decoder
// takes or is damaged.
std::optional<DecodedBitmap> DecodeBmp(std::span<const std::uint8_t> file);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_BMP_DECODER_H_
