// Feeds arbitrary bytes to makecover-faxcover's logo decoding (PNG through libpng, JPEG through
// libjpeg, BMP through the emulation's decoder) and writes what decodes as a BMP again, at its
// own size and at a few others.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/posix/user32/bmp_decoder.h"
#include "tools/makecover-faxcover/logo_image.h"

namespace {
constexpr std::uint64_t kMaxWrittenPixels = 1u << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto image = mc::tools::DecodeLogo(std::span<const std::uint8_t>(data, size), error);
  if (!image) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (image->width <= 0 || image->height <= 0 ||
      image->pixels.size() != static_cast<std::size_t>(image->width) * image->height) {
    std::abort();
  }
  if (static_cast<std::uint64_t>(image->width) * image->height > kMaxWrittenPixels) return 0;
  for (const auto& [w, h] :
       {std::pair{image->width, image->height}, std::pair{1, 1}, std::pair{image->width * 2, 3}}) {
    const std::string bmp = mc::tools::LogoBmp(*image, w, h);
    const auto again = plat::posix::DecodeBmp(
        std::span(reinterpret_cast<const std::uint8_t*>(bmp.data()), bmp.size()));
    if (!again || again->width != w || again->height != h) std::abort();
  }
  return 0;
}
