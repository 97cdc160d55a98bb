// The headers of a BMP file, read and checked: what the pixel decoders need to know, with every
// offset and size already held against the file and the pixel budget.
//
// File layout (all fields little-endian):
//   BITMAPFILEHEADER, 14 bytes: "BM", file size (not used: writers often get it wrong), two
//     reserved words, offset of the pixel data from the start of the file.
//   then an info header whose first DWORD is its size:
//     12   BITMAPCOREHEADER (OS/2 1.x): 16-bit width, 16-bit height, planes, bits per pixel;
//          the palette follows as 3-byte RGBTRIPLEs, a full 2^bpp entries.
//     16, 64  OS/2 2.x: the first 40 bytes as BITMAPINFOHEADER (the 16-byte form stops after
//          the bit count); its compression values 3 (Huffman) and 4 (RLE24) are not taken.
//     40   BITMAPINFOHEADER: 32-bit width, height (negative: rows top-down), planes, bits per
//          pixel, compression, image size, resolution, colours used, colours important;
//          with BI_BITFIELDS three DWORD masks (red, green, blue) follow it.
//     52, 56, 108, 124  BITMAPV2/V3INFOHEADER, BITMAPV4HEADER, BITMAPV5HEADER: as 40, with the
//          masks inside the header at offset 40.
//   then the palette of 4-byte RGBQUADs (bits per pixel up to 8: "colours used" entries, 0 for
//   2^bpp), then, at the pixel data offset, the rows: bottom row first unless the height is
//   negative, each padded to a multiple of 4 bytes; or the RLE stream.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_BMP_INFO_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_BMP_INFO_H_

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/posix/user32/bmp_bit_field.h"

namespace plat::posix::bmp {

enum class PixelCoding {
  kIndexed,  // 1, 4 or 8 bits: palette indexes
  kFields,   // 16 or 32 bits: red, green and blue bit fields
  kBgr24,    // 24 bits: blue, green, red bytes
  kRle8,
  kRle4,
};

struct BmpInfo {
  int width = 0;           // > 0
  int height = 0;          // > 0
  bool top_down = false;   // the first row in the file is the top row
  int bits_per_pixel = 0;  // 1, 4, 8, 16, 24 or 32
  PixelCoding coding = PixelCoding::kIndexed;
  // The palette as 0x00RRGGBB, at most 2^bits_per_pixel entries; indexed and RLE codings only.
  std::vector<std::uint32_t> palette;
  BitField red, green, blue;  // the fields coding only
  // From the pixel data offset: to the end of the file, or for RLE to the end of the image
  // size the header gives (when it gives one).
  std::span<const std::uint8_t> pixel_data;
};

// The checked headers of `file`, or nullopt when the file is not a BMP file of a form this
// decoder takes, or its headers claim more than the file holds or the pixel budget allows.
std::optional<BmpInfo> ReadBmpInfo(std::span<const std::uint8_t> file);

}  // namespace plat::posix::bmp

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_BMP_INFO_H_
