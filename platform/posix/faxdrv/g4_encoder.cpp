#include "platform/posix/faxdrv/g4_encoder.h"

#include <bit>
#include <cstring>

namespace plat::posix {
namespace {

struct Code {
  std::uint16_t bits;
  std::uint8_t length;
};

// T.4's terminating codes (runs 0-63) and make-up codes (64-1728), white, then black.
constexpr Code kWhiteTerminating[64] = {
    {0x35, 8}, {0x07, 6}, {0x07, 4}, {0x08, 4}, {0x0B, 4}, {0x0C, 4}, {0x0E, 4}, {0x0F, 4},
    {0x13, 5}, {0x14, 5}, {0x07, 5}, {0x08, 5}, {0x08, 6}, {0x03, 6}, {0x34, 6}, {0x35, 6},
    {0x2A, 6}, {0x2B, 6}, {0x27, 7}, {0x0C, 7}, {0x08, 7}, {0x17, 7}, {0x03, 7}, {0x04, 7},
    {0x28, 7}, {0x2B, 7}, {0x13, 7}, {0x24, 7}, {0x18, 7}, {0x02, 8}, {0x03, 8}, {0x1A, 8},
    {0x1B, 8}, {0x12, 8}, {0x13, 8}, {0x14, 8}, {0x15, 8}, {0x16, 8}, {0x17, 8}, {0x28, 8},
    {0x29, 8}, {0x2A, 8}, {0x2B, 8}, {0x2C, 8}, {0x2D, 8}, {0x04, 8}, {0x05, 8}, {0x0A, 8},
    {0x0B, 8}, {0x52, 8}, {0x53, 8}, {0x54, 8}, {0x55, 8}, {0x24, 8}, {0x25, 8}, {0x58, 8},
    {0x59, 8}, {0x5A, 8}, {0x5B, 8}, {0x4A, 8}, {0x4B, 8}, {0x32, 8}, {0x33, 8}, {0x34, 8},
};
constexpr Code kWhiteMakeUp[27] = {
    {0x1B, 5}, {0x12, 5}, {0x17, 6}, {0x37, 7}, {0x36, 8}, {0x37, 8}, {0x64, 8},
    {0x65, 8}, {0x68, 8}, {0x67, 8}, {0xCC, 9}, {0xCD, 9}, {0xD2, 9}, {0xD3, 9},
    {0xD4, 9}, {0xD5, 9}, {0xD6, 9}, {0xD7, 9}, {0xD8, 9}, {0xD9, 9}, {0xDA, 9},
    {0xDB, 9}, {0x98, 9}, {0x99, 9}, {0x9A, 9}, {0x18, 6}, {0x9B, 9},
};
constexpr Code kBlackTerminating[64] = {
    {0x37, 10}, {0x02, 3},  {0x03, 2},  {0x02, 2},  {0x03, 3},  {0x03, 4},  {0x02, 4},  {0x03, 5},
    {0x05, 6},  {0x04, 6},  {0x04, 7},  {0x05, 7},  {0x07, 7},  {0x04, 8},  {0x07, 8},  {0x18, 9},
    {0x17, 10}, {0x18, 10}, {0x08, 10}, {0x67, 11}, {0x68, 11}, {0x6C, 11}, {0x37, 11}, {0x28, 11},
    {0x17, 11}, {0x18, 11}, {0xCA, 12}, {0xCB, 12}, {0xCC, 12}, {0xCD, 12}, {0x68, 12}, {0x69, 12},
    {0x6A, 12}, {0x6B, 12}, {0xD2, 12}, {0xD3, 12}, {0xD4, 12}, {0xD5, 12}, {0xD6, 12}, {0xD7, 12},
    {0x6C, 12}, {0x6D, 12}, {0xDA, 12}, {0xDB, 12}, {0x54, 12}, {0x55, 12}, {0x56, 12}, {0x57, 12},
    {0x64, 12}, {0x65, 12}, {0x52, 12}, {0x53, 12}, {0x24, 12}, {0x37, 12}, {0x38, 12}, {0x27, 12},
    {0x28, 12}, {0x58, 12}, {0x59, 12}, {0x2B, 12}, {0x2C, 12}, {0x5A, 12}, {0x66, 12}, {0x67, 12},
};
constexpr Code kBlackMakeUp[27] = {
    {0x0F, 10}, {0xC8, 12}, {0xC9, 12}, {0x5B, 12}, {0x33, 12}, {0x34, 12}, {0x35, 12},
    {0x6C, 13}, {0x6D, 13}, {0x4A, 13}, {0x4B, 13}, {0x4C, 13}, {0x4D, 13}, {0x72, 13},
    {0x73, 13}, {0x74, 13}, {0x75, 13}, {0x76, 13}, {0x77, 13}, {0x52, 13}, {0x53, 13},
    {0x54, 13}, {0x55, 13}, {0x5A, 13}, {0x5B, 13}, {0x64, 13}, {0x65, 13},
};
// The make-up codes of both colours for 1792-2560.
constexpr Code kLongMakeUp[13] = {
    {0x08, 11}, {0x0C, 11}, {0x0D, 11}, {0x12, 12}, {0x13, 12}, {0x14, 12}, {0x15, 12},
    {0x16, 12}, {0x17, 12}, {0x1C, 12}, {0x1D, 12}, {0x1E, 12}, {0x1F, 12},
};
constexpr std::uint32_t kLongestMakeUp = 2560;

constexpr Code kPass = {0x1, 4};
constexpr Code kHorizontal = {0x1, 3};
// Vertical mode by b1 - a1, from -3 (VR3) to 3 (VL3).
constexpr Code kVertical[7] = {{0x03, 7}, {0x03, 6}, {0x03, 3}, {0x1, 1},
                               {0x02, 3}, {0x02, 6}, {0x02, 7}};
constexpr Code kEndOfLine = {0x001, 12};

// Eight bytes of fax row from `p` as one word, the first pixel most significant.
std::uint64_t LoadWord(const unsigned char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// Eight bytes of a row whose bytes hold their first pixel in the low bit, as one word, the first
// pixel least significant.
std::uint64_t LoadWordLowFirst(const unsigned char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The changes of `row` (words of `load`'s order: `first` keeps the pixels from a position on,
// `at` is the first set pixel's place in a word) into `changes`, then width three times.
template <class Load, class From, class At>
void Changes(const unsigned char* row, std::size_t words, std::uint32_t width, Load load, From from,
             At at, std::vector<std::uint32_t>& changes) {
  changes.clear();
  std::uint32_t pos = 0;
  bool black = false;
  while (pos < width) {
    std::size_t w = pos / 64;
    std::uint64_t word = load(row + w * 8);
    if (black) word = ~word;
    word &= from(pos % 64);
    while (word == 0 && ++w < words) {
      word = load(row + w * 8);
      if (black) word = ~word;
    }
    if (word == 0) break;
    pos = static_cast<std::uint32_t>(w * 64) + static_cast<std::uint32_t>(at(word));
    if (pos >= width) break;
    changes.push_back(pos);
    black = !black;
  }
  changes.insert(changes.end(), 3, width);
}

}  // namespace

G4Encoder::G4Encoder(std::uint32_t width, FirstPixel order)
    : width_(width < 1 ? 1 : width),
      order_(order),
      // Whole words and one more, so that a row is read eight bytes at a time past its end.
      row_bytes_((static_cast<std::size_t>(width_) + 63) / 64 * 8 + 8),
      above_(row_bytes_, 0),
      row_(row_bytes_, 0) {
  above_changes_.assign(3, width_);
  out_.reserve(16 * 1024);
}

void G4Encoder::Put(std::uint32_t code, int length) {
  bits_ = (bits_ << length) | code;
  bit_count_ += length;
  if (bit_count_ < 32) return;
  while (bit_count_ >= 8) {
    bit_count_ -= 8;
    out_.push_back(static_cast<unsigned char>(bits_ >> bit_count_));
  }
}

void G4Encoder::PutRun(std::uint32_t run, bool black) {
  while (run >= kLongestMakeUp + 64) {
    Put(kLongMakeUp[12].bits, kLongMakeUp[12].length);
    run -= kLongestMakeUp;
  }
  if (run >= 64) {
    const std::uint32_t sixty_fours = run / 64;
    const Code code = sixty_fours > 27 ? kLongMakeUp[sixty_fours - 28]
                      : black          ? kBlackMakeUp[sixty_fours - 1]
                                       : kWhiteMakeUp[sixty_fours - 1];
    Put(code.bits, code.length);
    run -= sixty_fours * 64;
  }
  const Code code = black ? kBlackTerminating[run] : kWhiteTerminating[run];
  Put(code.bits, code.length);
}

void G4Encoder::FindChanges(const unsigned char* row) {
  const std::size_t words = row_bytes_ / 8;
  if (order_ == FirstPixel::kHighBit) {
    Changes(
        row, words, width_, LoadWord, [](std::uint32_t n) { return ~std::uint64_t{0} >> n; },
        [](std::uint64_t word) { return std::countl_zero(word); }, changes_);
  } else {
    Changes(
        row, words, width_, LoadWordLowFirst,
        [](std::uint32_t n) { return ~std::uint64_t{0} << n; },
        [](std::uint64_t word) { return std::countr_zero(word); }, changes_);
  }
}

void G4Encoder::CodeRow() {
  const std::vector<std::uint32_t>& a = changes_;
  const std::vector<std::uint32_t>& r = above_changes_;
  std::uint32_t a0 = 0;
  bool black = false;  // the colour at a0
  std::size_t ia = 0;  // a[ia] is a1
  std::size_t ib = 0;  // r[ib] is b1
  // At the start a0 stands before the row: a1 and b1 are the first changes, at 0 too.
  for (bool start = true;; start = false) {
    if (!start) {
      while (a[ia] <= a0) ++ia;
      while (ib > 0 && r[ib - 1] > a0) --ib;
      while (r[ib] <= a0) ++ib;
      // b1 turns the row above to the colour opposite a0's: black after an even change.
      if (r[ib] < width_ && (ib % 2 == 0) == black) ++ib;
    }
    const std::uint32_t a1 = a[ia];
    const std::uint32_t b1 = r[ib];
    const std::uint32_t b2 = b1 < width_ ? r[ib + 1] : width_;
    if (b2 < a1) {
      Put(kPass.bits, kPass.length);
      a0 = b2;
    } else if (const std::int64_t d = std::int64_t{b1} - std::int64_t{a1}; d >= -3 && d <= 3) {
      const Code code = kVertical[static_cast<std::size_t>(d + 3)];
      Put(code.bits, code.length);
      a0 = a1;
      black = !black;
    } else {
      const std::uint32_t a2 = a1 < width_ ? a[ia + 1] : width_;
      Put(kHorizontal.bits, kHorizontal.length);
      PutRun(a1 - a0, black);
      PutRun(a2 - a1, !black);
      a0 = a2;
    }
    if (a0 >= width_) break;
  }
}

void G4Encoder::AddRow(const unsigned char* row) {
  const std::size_t bytes = (static_cast<std::size_t>(width_) + 7) / 8;
  if (row == nullptr) {
    std::memset(row_.data(), 0, bytes);
  } else {
    std::memcpy(row_.data(), row, bytes);
    if (const std::uint32_t spare = static_cast<std::uint32_t>(bytes * 8) - width_; spare > 0) {
      row_[bytes - 1] &= static_cast<unsigned char>(
          order_ == FirstPixel::kHighBit ? 0xFFu << spare : 0xFFu >> spare);
    }
  }
  if (std::memcmp(row_.data(), above_.data(), bytes) == 0) {
    // Every change where the row above has it, and the row's end: V0 (one bit) each.
    for (std::size_t left = above_changes_.size() - 2; left > 0;) {
      const int now = left > 24 ? 24 : static_cast<int>(left);
      Put((1u << now) - 1, now);
      left -= static_cast<std::size_t>(now);
    }
    return;
  }
  FindChanges(row_.data());
  CodeRow();
  above_.swap(row_);
  above_changes_.swap(changes_);
}

std::vector<unsigned char> G4Encoder::Finish() {
  Put(kEndOfLine.bits, kEndOfLine.length);
  Put(kEndOfLine.bits, kEndOfLine.length);
  while (bit_count_ >= 8) {
    bit_count_ -= 8;
    out_.push_back(static_cast<unsigned char>(bits_ >> bit_count_));
  }
  if (bit_count_ > 0) out_.push_back(static_cast<unsigned char>(bits_ << (8 - bit_count_)));
  bit_count_ = 0;
  return std::move(out_);
}

}  // namespace plat::posix
