#include "platform/posix/faxdrv/ink_page.h"

#include <cstdint>
#include <cstring>

namespace plat::posix {
namespace {

// Each byte of `word` with its eight bits in reverse order.
constexpr std::uint64_t ReverseBitsOfBytes(std::uint64_t word) {
  word = ((word >> 1) & 0x5555555555555555u) | ((word & 0x5555555555555555u) << 1);
  word = ((word >> 2) & 0x3333333333333333u) | ((word & 0x3333333333333333u) << 2);
  return ((word >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((word & 0x0F0F0F0F0F0F0F0Fu) << 4);
}
static_assert(ReverseBitsOfBytes(0x0102'0408'1020'4080u) == 0x8040'2010'0804'0201u);
static_assert(ReverseBitsOfBytes(0xF0C3'0001'FF00'A5E1u) == 0x0FC3'0080'FF00'A587u);

// `count` bytes from `from` to `to`, each with its bits reversed, eight bytes at a time.
void CopyReversed(const unsigned char* from, unsigned char* to, std::size_t count) {
  std::size_t done = 0;
  std::uint64_t word = 0;
  for (; done + 8 <= count; done += 8) {
    std::memcpy(&word, from + done, 8);
    word = ReverseBitsOfBytes(word);
    std::memcpy(to + done, &word, 8);
  }
  if (done == count) return;
  word = 0;
  std::memcpy(&word, from + done, count - done);
  word = ReverseBitsOfBytes(word);
  std::memcpy(to + done, &word, count - done);
}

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

const unsigned char* InkPage::InkRow(int y) const {
  const std::size_t stride =
      static_cast<std::size_t>(cairo_image_surface_get_stride(surface_.get()));
  const unsigned char* pixels =
      cairo_image_surface_get_data(surface_.get()) + stride * static_cast<std::size_t>(y);
  // Bits past the last pixel are not looked at: a row whose pixels are paper is blank.
  const std::size_t whole = static_cast<std::size_t>(width_) / 8;
  if (!AllZero(pixels, whole)) return pixels;
  if (const int rest = width_ % 8; rest != 0) {
    const unsigned mask =
        kInkRowOrder == FirstPixel::kLowBit ? (1u << rest) - 1u : (0xFFu << (8 - rest)) & 0xFFu;
    if ((pixels[whole] & mask) != 0) return pixels;
  }
  return nullptr;
}

const unsigned char* InkPage::FaxRow(int y) {
  const unsigned char* pixels = InkRow(y);
  if (pixels == nullptr) return nullptr;
  if (kInkRowOrder == FirstPixel::kLowBit) {
    CopyReversed(pixels, row_.data(), row_bytes_);
  } else {
    std::memcpy(row_.data(), pixels, row_bytes_);
  }
  // Bits past the last pixel are not the page's.
  if (const int spare = static_cast<int>(row_bytes_ * 8) - width_; spare > 0) {
    row_[row_bytes_ - 1] &= static_cast<unsigned char>(0xFFu << spare);
  }
  return row_.data();
}

}  // namespace plat::posix
