// Feeds arbitrary bytes to the BMP decoder: headers, palettes, bit fields, rows and RLE streams.
// A few bytes of RLE may rightly ask for the whole pixel budget (a stream that only ends the
// bitmap); such headers are checked but not decoded, so that the runs stay fast.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/posix/user32/bmp_decoder.h"
#include "platform/posix/user32/bmp_info.h"

namespace {
constexpr std::uint64_t kMaxDecodedPixels = 1u << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const auto info = plat::posix::bmp::ReadBmpInfo(file);
  if (info && std::uint64_t(info->width) * std::uint64_t(info->height) > kMaxDecodedPixels) {
    return 0;
  }
  const auto bitmap = plat::posix::DecodeBmp(file);
  if (bitmap && !info) std::abort();  // a bitmap from headers that were refused
  if (!bitmap) return 0;
  const std::size_t expected = static_cast<std::size_t>(bitmap->width) * bitmap->height;
  const std::vector<std::uint32_t> colours = bitmap->Colours();
  if (bitmap->width != info->width || bitmap->height != info->height ||
      colours.size() != expected ||
      (!bitmap->indexes.empty() && (!bitmap->pixels.empty() || bitmap->palette.size() != 256))) {
    std::abort();
  }
  for (const std::uint32_t pixel : colours) {
    if ((pixel >> 24) != 0) std::abort();
  }
  return 0;
}
