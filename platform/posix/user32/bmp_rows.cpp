#include "platform/posix/user32/bmp_rows.h"

#include <span>

namespace plat::posix::bmp {
namespace {

using Row = std::span<const std::uint8_t>;

std::uint32_t PaletteColour(const BmpInfo& info, std::uint32_t index) {
  return index < info.palette.size() ? info.palette[index] : 0;
}

std::uint8_t PixelIndex(const BmpInfo& info, Row row, int x) {
  const int bits = info.bits_per_pixel;
  const std::uint64_t bit = std::uint64_t(x) * static_cast<unsigned>(bits);
  const int shift = 8 - bits - static_cast<int>(bit % 8);  // the leftmost pixel is the highest
  const unsigned byte = row[bit / 8];
  return static_cast<std::uint8_t>((byte >> shift) & ((1u << bits) - 1));
}

std::uint32_t IndexedPixel(const BmpInfo& info, Row row, int x) {
  return PaletteColour(info, PixelIndex(info, row, x));
}

std::uint32_t FieldsPixel(const BmpInfo& info, Row row, int x) {
  std::uint32_t value = 0;
  if (info.bits_per_pixel == 16) {
    const std::size_t at = std::size_t(x) * 2;
    value = row[at] | (std::uint32_t{row[at + 1]} << 8);
  } else {
    const std::size_t at = std::size_t(x) * 4;
    value = row[at] | (std::uint32_t{row[at + 1]} << 8) | (std::uint32_t{row[at + 2]} << 16) |
            (std::uint32_t{row[at + 3]} << 24);
  }
  return (std::uint32_t{info.red.Intensity(value)} << 16) |
         (std::uint32_t{info.green.Intensity(value)} << 8) | info.blue.Intensity(value);
}

std::uint32_t Bgr24Pixel(Row row, int x) {
  const std::size_t at = std::size_t(x) * 3;
  return (std::uint32_t{row[at + 2]} << 16) | (std::uint32_t{row[at + 1]} << 8) | row[at];
}

std::uint32_t Pixel(const BmpInfo& info, Row row, int x) {
  switch (info.coding) {
    case PixelCoding::kIndexed:
      return IndexedPixel(info, row, x);
    case PixelCoding::kFields:
      return FieldsPixel(info, row, x);
    default:
      return Bgr24Pixel(row, x);
  }
}

// Every pixel of the rows through `pixel(row, x)`, top row first; nullopt when the pixel data is
// shorter than the rows.
template <class Value, class Pixel>
std::optional<std::vector<Value>> WalkRows(const BmpInfo& info, Pixel pixel) {
  const std::uint64_t row_bits =
      std::uint64_t(info.width) * static_cast<unsigned>(info.bits_per_pixel);
  const std::uint64_t used = (row_bits + 7) / 8;
  const std::uint64_t stride = (row_bits + 31) / 32 * 4;
  const std::uint64_t needed = stride * (std::uint64_t(info.height) - 1) + used;
  if (needed > info.pixel_data.size()) return std::nullopt;  // before anything is allocated

  const auto width = static_cast<std::size_t>(info.width);
  std::vector<Value> pixels(width * static_cast<std::size_t>(info.height));
  for (int y = 0; y < info.height; ++y) {
    const Row row = info.pixel_data.subspan(std::size_t(y) * stride, used);
    const int top_row = info.top_down ? y : info.height - 1 - y;
    Value* out = pixels.data() + std::size_t(top_row) * width;
    for (int x = 0; x < info.width; ++x) out[x] = pixel(row, x);
  }
  return pixels;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> DecodeRows(const BmpInfo& info) {
  return WalkRows<std::uint32_t>(info, [&info](Row row, int x) { return Pixel(info, row, x); });
}

std::optional<std::vector<std::uint8_t>> DecodeIndexRows(const BmpInfo& info) {
  return WalkRows<std::uint8_t>(info, [&info](Row row, int x) { return PixelIndex(info, row, x); });
}

}  // namespace plat::posix::bmp
