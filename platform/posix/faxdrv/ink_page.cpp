#include "platform/posix/faxdrv/ink_page.h"

#include <array>
#include <bit>
#include <cstring>

namespace plat::posix {
namespace {

// cairo packs A1 pixels into 32-bit words, the first pixel in the least significant bit: on a
// little-endian machine every byte holds its eight pixels in reverse of the fax order.
constexpr bool kBytesReversed = std::endian::native == std::endian::little;

constexpr std::array<unsigned char, 256> MakeReversedBytes() {
  std::array<unsigned char, 256> table{};
  for (unsigned value = 0; value < 256; ++value) {
    unsigned reversed = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if ((value & (1u << bit)) != 0) reversed |= 0x80u >> bit;
    }
    table[value] = static_cast<unsigned char>(reversed);
  }
  return table;
}
constexpr std::array<unsigned char, 256> kReversedBytes = MakeReversedBytes();

bool AllZero(const unsigned char* bytes, std::size_t count) {
  return count == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

}  // namespace

bool InkPage::Make(int width, int height) {
  surface_ = KeepIfMade(cairo_image_surface_create(CAIRO_FORMAT_A1, width, height));
  if (surface_ == nullptr) return false;
  width_ = width;
  height_ = height;
  row_bytes_ = static_cast<std::size_t>(width + 7) / 8;
  row_.assign(row_bytes_, 0);
  return true;
}

void InkPage::Clear() {
  cairo_surface_flush(surface_.get());
  const std::size_t stride =
      static_cast<std::size_t>(cairo_image_surface_get_stride(surface_.get()));
  std::memset(cairo_image_surface_get_data(surface_.get()), 0,
              stride * static_cast<std::size_t>(height_));
  cairo_surface_mark_dirty(surface_.get());
}

const unsigned char* InkPage::FaxRow(int y) {
  const std::size_t stride =
      static_cast<std::size_t>(cairo_image_surface_get_stride(surface_.get()));
  const unsigned char* pixels =
      cairo_image_surface_get_data(surface_.get()) + stride * static_cast<std::size_t>(y);
  if (AllZero(pixels, row_bytes_)) return nullptr;
  for (std::size_t i = 0; i < row_bytes_; ++i) {
    row_[i] = kBytesReversed ? kReversedBytes[pixels[i]] : pixels[i];
  }
  // Bits past the last pixel are not the page's.
  if (const int spare = static_cast<int>(row_bytes_ * 8) - width_; spare > 0) {
    row_[row_bytes_ - 1] &= static_cast<unsigned char>(0xFFu << spare);
  }
  return row_.data();
}

}  // namespace plat::posix
