// Feeds arbitrary bytes to the PE reader: headers, sections and string-table lookups.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/posix/kernel32/pe_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = plat::posix::PeImage::Parse(std::span<const std::uint8_t>(data, size));
  if (!image) return 0;
  for (const std::uint32_t id : {0u, 1u, 15u, 16u, 100u, 0xFFFFu}) {
    (void)image->FindStringResource(id);
  }
  const auto dir = image->data_directory(plat::posix::PeImage::kResourceDirectory);
  (void)image->MapRva(dir.rva, dir.size);
  return 0;
}
