// The 64-bit FNV-1a hash, for short stable names made from long ones (the run guard's lock
// name, an over-long mutex file name). Not for anything that must resist a chosen collision.
#ifndef MAKECOVER_BASE_FNV1A_H_
#define MAKECOVER_BASE_FNV1A_H_

#include <cstdint>
#include <string_view>

namespace base {

constexpr std::uint64_t kFnv1a64Offset = 0xcbf29ce484222325ull;

// One more byte into `hash`.
constexpr std::uint64_t Fnv1a64Byte(std::uint64_t hash, unsigned char byte) {
  return (hash ^ byte) * 0x100000001b3ull;
}

constexpr std::uint64_t Fnv1a64(std::string_view text) {
  std::uint64_t hash = kFnv1a64Offset;
  for (const char c : text) hash = Fnv1a64Byte(hash, static_cast<unsigned char>(c));
  return hash;
}

}  // namespace base

#endif  // MAKECOVER_BASE_FNV1A_H_
