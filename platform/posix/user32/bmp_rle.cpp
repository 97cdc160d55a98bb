#include "platform/posix/user32/bmp_rle.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace plat::posix::bmp {
namespace {

// The pixels a row holds with its padding to a multiple of 4 bytes. Encoders compress the rows
// as stored, so a stream may run into the padding; those pixels are not part of the image.
int StoredWidth(const BmpInfo& info) {
  const std::int64_t per_byte = info.coding == PixelCoding::kRle4 ? 2 : 1;
  const std::int64_t bytes = (std::int64_t{info.width} + per_byte - 1) / per_byte;
  return static_cast<int>(std::min<std::int64_t>((bytes + 3) / 4 * 4 * per_byte, INT_MAX));
}

// Reads the stream and paints the image; every step is checked against the stream's end and
// the bitmap's edges.
class RleReader {
 public:
  explicit RleReader(const BmpInfo& info)
      : info_(info),
        four_bits_(info.coding == PixelCoding::kRle4),
        stored_width_(StoredWidth(info)),
        indexes_(std::size_t(info.width) * std::size_t(info.height), 0) {}

  std::optional<std::vector<std::uint8_t>> Decode() {
    while (true) {
      const auto count = Next();
      const auto value = Next();
      if (!count || !value) return std::nullopt;  // no end of bitmap
      if (*count > 0) {
        if (!Run(*count, *value)) return std::nullopt;
        continue;
      }
      switch (*value) {
        case 0:  // end of line
          if (!MoveTo(0, y_ + 1)) return std::nullopt;
          break;
        case 1:  // end of bitmap
          return std::move(indexes_);
        case 2:
          if (!Delta()) return std::nullopt;
          break;
        default:
          if (!Absolute(*value)) return std::nullopt;
      }
    }
  }

 private:
  std::optional<std::uint8_t> Next() {
    if (at_ >= info_.pixel_data.size()) return std::nullopt;
    return info_.pixel_data[at_++];
  }

  // Room for n more pixels on the current row, its padding included.
  bool Room(int n) const { return y_ < info_.height && n <= stored_width_ - x_; }

  void Put(std::uint32_t index) {
    if (x_ < info_.width) {
      const int top_row = info_.height - 1 - y_;
      indexes_[std::size_t(top_row) * std::size_t(info_.width) + std::size_t(x_)] =
          static_cast<std::uint8_t>(index);
    }
    ++x_;
  }

  // The i-th index of a run or absolute byte `b`.
  std::uint32_t IndexOf(std::uint8_t b, int i) const {
    if (!four_bits_) return b;
    return i % 2 == 0 ? b >> 4 : b & 0x0F;
  }

  bool Run(int n, std::uint8_t value) {
    if (!Room(n)) return false;
    for (int i = 0; i < n; ++i) Put(IndexOf(value, i));
    return true;
  }

  bool Absolute(int n) {
    if (!Room(n)) return false;
    const int bytes = four_bits_ ? (n + 1) / 2 : n;
    std::uint8_t b = 0;
    for (int i = 0; i < n; ++i) {
      if (!four_bits_ || i % 2 == 0) {
        const auto next = Next();
        if (!next) return false;
        b = *next;
      }
      Put(IndexOf(b, i));
    }
    if (bytes % 2 != 0 && !Next()) return false;  // the padding byte
    return true;
  }

  bool Delta() {
    const auto dx = Next();
    const auto dy = Next();
    return dx && dy && MoveTo(x_ + *dx, y_ + *dy);
  }

  // Moves to (x, y); the position just past the end of a stored row, or the row above the top
  // row, is where a stream may stand but never write.
  bool MoveTo(int x, int y) {
    if (x > stored_width_ || y > info_.height) return false;
    x_ = x;
    y_ = y;
    return true;
  }

  const BmpInfo& info_;
  const bool four_bits_;
  const int stored_width_;
  std::vector<std::uint8_t> indexes_;
  std::size_t at_ = 0;
  int x_ = 0;
  int y_ = 0;  // rows from the bottom
};

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeRle(const BmpInfo& info) {
  return RleReader(info).Decode();
}

}  // namespace plat::posix::bmp
