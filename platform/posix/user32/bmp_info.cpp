#include "platform/posix/user32/bmp_info.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/posix/user32/bmp_bytes.h"
#include "platform/posix/user32/bmp_decoder.h"

namespace plat::posix::bmp {
namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

using Masks = std::array<std::uint32_t, 3>;

enum class HeaderKind { kCore, kOs2, kInfo };

// The info header's fields as the file gives them, before they are checked.
struct RawHeader {
  std::uint32_t size = 0;
  HeaderKind kind = HeaderKind::kInfo;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bits_per_pixel = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t image_size = 0;
  std::uint32_t colours_used = 0;
  std::optional<Masks> header_masks;  // the masks a V2 header or later holds
};

std::optional<RawHeader> ReadCoreHeader(Bytes file) {
  const auto width = U16(file, 18);
  const auto height = U16(file, 20);
  const auto bits = U16(file, 24);
  if (!width || !height || !bits) return std::nullopt;
  RawHeader h;
  h.size = kCoreHeaderSize;
  h.kind = HeaderKind::kCore;
  h.width = *width;
  h.height = *height;
  h.bits_per_pixel = *bits;
  return h;
}

// BITMAPINFOHEADER and the headers that begin with it; `size` is at least 16.
std::optional<RawHeader> ReadLongHeader(Bytes file, std::uint32_t size, HeaderKind kind) {
  const auto width = S32(file, 18);
  const auto height = S32(file, 22);
  const auto bits = U16(file, 28);
  if (!width || !height || !bits) return std::nullopt;
  RawHeader h;
  h.size = size;
  h.kind = kind;
  h.width = *width;
  h.height = *height;
  h.bits_per_pixel = *bits;
  if (size >= kInfoHeaderSize) {
    h.compression = *U32(file, 30);
    h.image_size = *U32(file, 34);
    h.colours_used = *U32(file, 46);
  }
  if (kind == HeaderKind::kInfo && size > kInfoHeaderSize) {
    h.header_masks = Masks{*U32(file, 54), *U32(file, 58), *U32(file, 62)};
  }
  return h;
}

std::optional<RawHeader> ReadInfoHeader(Bytes file) {
  const auto size = U32(file, kFileHeaderSize);
  if (!size || !Fits(file, kFileHeaderSize, *size)) return std::nullopt;
  switch (*size) {
    case kCoreHeaderSize:
      return ReadCoreHeader(file);
    case 16:
    case 64:
      return ReadLongHeader(file, *size, HeaderKind::kOs2);
    case kInfoHeaderSize:
    case 52:
    case 56:
    case 108:
    case 124:
      return ReadLongHeader(file, *size, HeaderKind::kInfo);
    default:
      return std::nullopt;
  }
}

// The coding of the pixels, for the combinations of bit count and compression that exist.
std::optional<PixelCoding> CodingOf(const RawHeader& h) {
  const std::uint32_t bits = h.bits_per_pixel;
  const bool indexed = bits == 1 || bits == 4 || bits == 8;
  if (h.kind == HeaderKind::kCore) {
    if (indexed) return PixelCoding::kIndexed;
    if (bits == 24) return PixelCoding::kBgr24;
    return std::nullopt;
  }
  switch (h.compression) {
    case kBiRgb:
      if (indexed) return PixelCoding::kIndexed;
      if (bits == 24) return PixelCoding::kBgr24;
      if (bits == 16 || bits == 32) return PixelCoding::kFields;
      return std::nullopt;
    case kBiRle8:
      if (bits == 8) return PixelCoding::kRle8;
      return std::nullopt;
    case kBiRle4:
      if (bits == 4) return PixelCoding::kRle4;
      return std::nullopt;
    case kBiBitfields:  // OS/2 2.x uses this value for Huffman coding
      if (h.kind == HeaderKind::kInfo && (bits == 16 || bits == 32)) return PixelCoding::kFields;
      return std::nullopt;
    default:  // BI_JPEG, BI_PNG and the rest
      return std::nullopt;
  }
}

bool IsRle(PixelCoding coding) {
  return coding == PixelCoding::kRle8 || coding == PixelCoding::kRle4;
}

// Width, height and row order; false for sizes no bitmap has or above the pixel budget.
bool TakeDimensions(const RawHeader& h, BmpInfo& info) {
  if (h.width <= 0 || h.height == 0 || h.height == INT_MIN) return false;
  const std::int64_t height = h.height < 0 ? -h.height : h.height;
  if (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(height) > kMaxBitmapPixels) {
    return false;
  }
  info.width = static_cast<int>(h.width);
  info.height = static_cast<int>(height);
  info.top_down = h.height < 0;
  return !(info.top_down && IsRle(info.coding));  // RLE bitmaps are bottom-up only
}

// The red, green and blue masks of a fields coding.
std::optional<Masks> MasksOf(Bytes file, const RawHeader& h) {
  if (h.compression == kBiRgb) {
    if (h.bits_per_pixel == 16) return Masks{0x7C00, 0x03E0, 0x001F};
    return Masks{0xFF0000, 0x00FF00, 0x0000FF};
  }
  if (h.header_masks) return h.header_masks;
  const std::uint64_t at = kFileHeaderSize + h.size;
  const auto r = U32(file, at);
  const auto g = U32(file, at + 4);
  const auto b = U32(file, at + 8);
  if (!r || !g || !b) return std::nullopt;
  return Masks{*r, *g, *b};
}

bool TakeFields(Bytes file, const RawHeader& h, BmpInfo& info) {
  const auto masks = MasksOf(file, h);
  if (!masks) return false;
  const auto r = BitFieldOfMask((*masks)[0], info.bits_per_pixel);
  const auto g = BitFieldOfMask((*masks)[1], info.bits_per_pixel);
  const auto b = BitFieldOfMask((*masks)[2], info.bits_per_pixel);
  if (!r || !g || !b) return false;
  info.red = *r;
  info.green = *g;
  info.blue = *b;
  return true;
}

// The end of the headers: the info header, and the masks that follow a 40-byte header.
std::uint64_t HeadersEnd(const RawHeader& h) {
  const bool trailing_masks =
      h.kind == HeaderKind::kInfo && h.size == kInfoHeaderSize && h.compression == kBiBitfields;
  return kFileHeaderSize + h.size + (trailing_masks ? 12 : 0);
}

bool TakePalette(Bytes file, const RawHeader& h, BmpInfo& info) {
  std::uint64_t count = std::uint64_t{1} << info.bits_per_pixel;
  if (h.kind != HeaderKind::kCore && h.colours_used != 0) {
    count = std::min<std::uint64_t>(count, h.colours_used);
  }
  const std::uint64_t entry = h.kind == HeaderKind::kCore ? 3 : 4;
  const std::uint64_t at = HeadersEnd(h);
  if (!Fits(file, at, count * entry)) return false;
  info.palette.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t e = at + i * entry;  // blue, green, red
    info.palette.push_back((std::uint32_t{file[e + 2]} << 16) | (std::uint32_t{file[e + 1]} << 8) |
                           file[e]);
  }
  return true;
}

bool TakePixelData(Bytes file, const RawHeader& h, BmpInfo& info) {
  const auto offset = U32(file, 10);
  if (!offset || *offset < HeadersEnd(h) || *offset > file.size()) return false;
  if (IsRle(info.coding) && h.image_size != 0) {
    if (!Fits(file, *offset, h.image_size)) return false;
    info.pixel_data = file.subspan(*offset, h.image_size);
    return true;
  }
  info.pixel_data = file.subspan(*offset);
  return true;
}

}  // namespace

std::optional<BmpInfo> ReadBmpInfo(std::span<const std::uint8_t> file) {
  if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const auto header = ReadInfoHeader(file);
  if (!header) return std::nullopt;
  const auto coding = CodingOf(*header);
  if (!coding) return std::nullopt;
  BmpInfo info;
  info.coding = *coding;
  info.bits_per_pixel = static_cast<int>(header->bits_per_pixel);
  if (!TakeDimensions(*header, info)) return std::nullopt;
  const bool fields = info.coding == PixelCoding::kFields;
  if (fields && !TakeFields(file, *header, info)) return std::nullopt;
  if (!fields && info.coding != PixelCoding::kBgr24 && !TakePalette(file, *header, info)) {
    return std::nullopt;
  }
  if (!TakePixelData(file, *header, info)) return std::nullopt;
  return info;
}

}  // namespace plat::posix::bmp
