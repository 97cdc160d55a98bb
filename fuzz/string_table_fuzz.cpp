// Feeds arbitrary bytes to the string-table reader: every copy of the blocks of a few ids, the
// language pick for a few users, and every entry of each copy.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/posix/kernel32/pe_image.h"
#include "platform/posix/user32/string_table.h"

namespace px = plat::posix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = px::PeImage::Parse(std::span<const std::uint8_t>(data, size));
  if (!image) return 0;
  for (const std::uint32_t id : {0u, 1u, 2726u, 2839u, 2888u, 0xFFFFu}) {
    const std::vector<px::StringBlock> blocks = px::FindStringBlocks(*image, id);
    for (const px::LanguageId user : {0x0409, 0x0C0C, 0x0411, 0x0000}) {
      (void)px::PickStringBlock(blocks, static_cast<px::LanguageId>(user));
    }
    for (const px::StringBlock& block : blocks) {
      for (std::uint32_t entry = 0; entry < 17; ++entry)
        (void)px::ReadStringEntry(block.bytes, entry);
    }
    (void)px::FindString(*image, id, 0x0407);
  }
  return 0;
}
