// SHA-256 (FIPS 180-4) of bytes, as lower-case hex: the digests of the page-identity check.
#ifndef MAKECOVER_TESTS_SUPPORT_SHA256_H_
#define MAKECOVER_TESTS_SUPPORT_SHA256_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mctest {

class Sha256 {
 public:
  Sha256();
  void Add(const void* data, std::size_t size);
  void Add(std::string_view text) { Add(text.data(), text.size()); }
  // The digest of everything added; the object is spent.
  std::string Hex();

 private:
  void Block(const unsigned char* block);

  std::uint32_t state_[8];
  unsigned char pending_[64];
  std::size_t pending_size_ = 0;
  std::uint64_t total_ = 0;
};

std::string Sha256Hex(std::string_view bytes);

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_SHA256_H_
