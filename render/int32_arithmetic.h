// Signed 32-bit page arithmetic as the page's layout defines it: products, sums and differences
// wrap around (two's complement) instead of overflowing, integer division truncates toward zero
// (C++'s own), and a double goes back to an integer by truncation toward zero.
#ifndef MAKECOVER_RENDER_INT32_ARITHMETIC_H_
#define MAKECOVER_RENDER_INT32_ARITHMETIC_H_

#include <cstdint>

namespace mc {

inline std::int32_t Mul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

inline std::int32_t Add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t Sub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Truncation toward zero; a value outside the 32-bit range (or not a number) gives INT32_MIN,
// the result the processor's truncating conversion gives.
inline std::int32_t TruncateToInt32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace mc

#endif  // MAKECOVER_RENDER_INT32_ARITHMETIC_H_
