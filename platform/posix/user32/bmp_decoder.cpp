#include "platform/posix/user32/bmp_decoder.h"

namespace plat::posix {

// No form is decoded yet.
std::optional<DecodedBitmap> DecodeBmp(std::span<const std::uint8_t>) { return std::nullopt; }

}  // namespace plat::posix
