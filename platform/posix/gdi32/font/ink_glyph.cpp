#include "platform/posix/gdi32/font/ink_glyph.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/posix/faxdrv/first_pixel.h"

namespace plat::posix {
namespace {

// A page byte's pixels, the first in the top bit, as the page holds them.
unsigned char PageOrder(unsigned char byte) {
  return kA1FirstPixel == FirstPixel::kLowBit ? ReverseBits(byte) : byte;
}

// Eight pixels of a glyph row from column `start` on (which may lie left or right of the row:
// paper there), the first in the top bit.
unsigned char EightFrom(const unsigned char* row, int pitch, int start) {
  const int byte = start >= 0 ? start / 8 : -((7 - start) / 8);
  const int shift = start - byte * 8;
  const unsigned high = byte >= 0 && byte < pitch ? row[byte] : 0u;
  const unsigned low = byte + 1 >= 0 && byte + 1 < pitch ? row[byte + 1] : 0u;
  return static_cast<unsigned char>((((high << 8) | low) << shift) >> 8);
}

// The pixels [from, to) of the page byte that starts at column `first`, the first in the top bit.
unsigned char ColumnMask(std::int64_t first, std::int64_t from, std::int64_t to) {
  const std::int64_t begin = std::max<std::int64_t>(from - first, 0);
  const std::int64_t end = std::min<std::int64_t>(to - first, 8);
  if (begin >= end) return 0;
  return static_cast<unsigned char>((0xFFu >> begin) & (0xFFu << (8 - end)));
}

}  // namespace

std::optional<InkGlyph> RenderInkGlyph(FT_Face face, FT_UInt glyph) {
  if (FT_Load_Glyph(face, glyph, kInkLoadFlags) != 0) return std::nullopt;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return std::nullopt;
  // cairo draws nothing for an outline whose box, rounded out to whole pixels, is empty.
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  const FT_Pos width = ((box.xMax + 63) & -64) - (box.xMin & -64);
  const FT_Pos height = ((box.yMax + 63) & -64) - (box.yMin & -64);
  InkGlyph ink;
  if (width == 0 || height == 0) return ink;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return std::nullopt;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.pitch < 0) return std::nullopt;
  ink.left = slot->bitmap_left;
  ink.top = slot->bitmap_top;
  ink.width = static_cast<int>(bitmap.width);
  ink.rows = static_cast<int>(bitmap.rows);
  ink.pitch = (ink.width + 7) / 8;
  ink.bits.resize(static_cast<std::size_t>(ink.pitch) * static_cast<std::size_t>(ink.rows));
  for (int row = 0; row < ink.rows; ++row) {
    std::memcpy(
        ink.bits.data() + static_cast<std::size_t>(row * ink.pitch),
        bitmap.buffer + static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.pitch),
        static_cast<std::size_t>(ink.pitch));
    // Bits past the last column are not the glyph's.
    if (const int spare = ink.pitch * 8 - ink.width; spare > 0) {
      ink.bits[static_cast<std::size_t>(row * ink.pitch + ink.pitch - 1)] &=
          static_cast<unsigned char>(0xFFu << spare);
    }
  }
  return ink;
}

void PutInkGlyph(const InkBits& page, const InkGlyph& glyph, std::int64_t x, std::int64_t y) {
  const std::int64_t left = x + glyph.left;
  const std::int64_t top = y - glyph.top;
  const std::int64_t from_x = std::max<std::int64_t>(left, page.left);
  const std::int64_t to_x = std::min<std::int64_t>(left + glyph.width, page.right);
  const std::int64_t from_y = std::max<std::int64_t>(top, page.top);
  const std::int64_t to_y = std::min<std::int64_t>(top + glyph.rows, page.bottom);
  if (from_x >= to_x || from_y >= to_y) return;
  // Page bytes from the one that holds from_x to the one that holds to_x - 1 (all on the page).
  const std::int64_t first_byte = from_x / 8;
  const std::int64_t last_byte = (to_x - 1) / 8;
  for (std::int64_t py = from_y; py < to_y; ++py) {
    const unsigned char* source =
        glyph.bits.data() + static_cast<std::size_t>((py - top) * glyph.pitch);
    unsigned char* target =
        page.data + static_cast<std::size_t>(py) * static_cast<std::size_t>(page.stride);
    for (std::int64_t b = first_byte; b <= last_byte; ++b) {
      const std::int64_t column = b * 8;
      const auto pixels = static_cast<unsigned char>(
          EightFrom(source, glyph.pitch, static_cast<int>(column - left)) &
          ColumnMask(column, from_x, to_x));
      if (pixels == 0) continue;
      unsigned char& byte = target[static_cast<std::size_t>(b)];
      const unsigned char bits = PageOrder(pixels);
      byte = page.ink ? static_cast<unsigned char>(byte | bits)
                      : static_cast<unsigned char>(byte & ~bits);
    }
  }
}

}  // namespace plat::posix
