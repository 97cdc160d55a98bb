#include "platform/posix/user32/string_table.h"

namespace plat::posix {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint64_t kDirectoryHeaderSize = 16;
constexpr std::uint64_t kDirectoryEntrySize = 8;
constexpr std::uint64_t kDataEntrySize = 16;

std::optional<std::uint16_t> U16(Bytes b, std::uint64_t at) {
  if (at > b.size() || b.size() - at < 2) return std::nullopt;
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::optional<std::uint32_t> U32(Bytes b, std::uint64_t at) {
  const auto low = U16(b, at);
  const auto high = U16(b, at + 2);
  if (!low || !high) return std::nullopt;
  return static_cast<std::uint32_t>(*low) | (static_cast<std::uint32_t>(*high) << 16);
}

// One entry of a resource directory that is named by a number (entries named by a string have
// no number and are never what a lookup by number wants).
struct DirectoryEntry {
  std::uint16_t id = 0;
  bool subdirectory = false;
  std::uint32_t offset = 0;  // from the start of the resource section
};

std::vector<DirectoryEntry> ReadDirectory(Bytes rsrc, std::uint32_t offset) {
  const auto named = U16(rsrc, std::uint64_t{offset} + 12);
  const auto numbered = U16(rsrc, std::uint64_t{offset} + 14);
  if (!named || !numbered) return {};
  const std::uint64_t first = std::uint64_t{offset} + kDirectoryHeaderSize;
  const std::uint64_t count = std::uint64_t{*named} + *numbered;
  if (first > rsrc.size() || count * kDirectoryEntrySize > rsrc.size() - first) return {};
  std::vector<DirectoryEntry> entries;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint32_t name = *U32(rsrc, first + i * kDirectoryEntrySize);
    const std::uint32_t target = *U32(rsrc, first + i * kDirectoryEntrySize + 4);
    if ((name & kHighBit) != 0 || name > 0xFFFFu) continue;
    entries.push_back(
        {static_cast<std::uint16_t>(name), (target & kHighBit) != 0, target & ~kHighBit});
  }
  return entries;
}

// The subdirectory that entry `id` of the directory at `offset` names.
std::optional<std::uint32_t> Subdirectory(Bytes rsrc, std::uint32_t offset, std::uint16_t id) {
  for (const DirectoryEntry& e : ReadDirectory(rsrc, offset)) {
    if (e.id == id) {
      if (!e.subdirectory) return std::nullopt;
      return e.offset;
    }
  }
  return std::nullopt;
}

// The resource section: from the resource directory to the end of the section's raw data (the
// directory's declared size is not trusted either way).
std::optional<Bytes> ResourceSection(const PeImage& image) {
  const PeDataDirectory dir = image.data_directory(PeImage::kResourceDirectory);
  if (dir.rva == 0 || dir.size == 0) return std::nullopt;
  for (const PeSection& s : image.sections()) {
    if (dir.rva >= s.virtual_address && dir.rva - s.virtual_address < s.raw_size) {
      return image.MapRva(dir.rva, s.raw_size - (dir.rva - s.virtual_address));
    }
  }
  return std::nullopt;
}

// The bytes a data entry describes (its RVA and size), or nullopt when they lie outside.
std::optional<Bytes> DataEntryBytes(const PeImage& image, Bytes rsrc, std::uint32_t offset) {
  if (std::uint64_t{offset} + kDataEntrySize > rsrc.size()) return std::nullopt;
  return image.MapRva(*U32(rsrc, offset), *U32(rsrc, std::uint64_t{offset} + 4));
}

}  // namespace

std::vector<StringBlock> FindStringBlocks(const PeImage& image, std::uint32_t id) {
  if (id > 0xFFFFu) return {};
  const std::optional<Bytes> rsrc = ResourceSection(image);
  if (!rsrc) return {};
  const auto types = Subdirectory(*rsrc, 0, PeImage::kStringResourceType);
  if (!types) return {};
  const auto languages = Subdirectory(*rsrc, *types, static_cast<std::uint16_t>(id / 16 + 1));
  if (!languages) return {};
  std::vector<StringBlock> blocks;
  for (const DirectoryEntry& e : ReadDirectory(*rsrc, *languages)) {
    if (e.subdirectory) continue;  // a fourth level: not a resource
    if (const auto bytes = DataEntryBytes(image, *rsrc, e.offset)) blocks.push_back({e.id, *bytes});
  }
  return blocks;
}

std::vector<LanguageId> LanguageFallback(LanguageId user) {
  return {kLanguageNeutral, user, PrimaryLanguage(user), kLanguageEnglishUs, kLanguageUserDefault};
}

std::optional<StringBlock> PickStringBlock(const std::vector<StringBlock>& blocks,
                                           LanguageId user) {
  if (blocks.empty()) return std::nullopt;
  for (const LanguageId wanted : LanguageFallback(user)) {
    for (const StringBlock& block : blocks) {
      if (block.language == wanted) return block;
    }
  }
  return blocks.front();
}

std::optional<std::u16string> ReadStringEntry(Bytes block, std::uint32_t index) {
  std::uint64_t at = 0;
  for (std::uint32_t entry = 0; entry < 16; ++entry) {
    const auto length = U16(block, at);
    if (!length) return std::nullopt;
    at += 2;
    const std::uint64_t bytes = std::uint64_t{*length} * 2;
    if (bytes > block.size() - at) return std::nullopt;
    if (entry == index) {
      std::u16string text(*length, u'\0');
      for (std::uint16_t c = 0; c < *length; ++c)
        text[c] = static_cast<char16_t>(*U16(block, at + 2 * c));
      return text;
    }
    at += bytes;
  }
  return std::nullopt;
}

std::optional<std::u16string> FindString(const PeImage& image, std::uint32_t id, LanguageId user) {
  const std::optional<StringBlock> block = PickStringBlock(FindStringBlocks(image, id), user);
  if (!block) return std::nullopt;
  return ReadStringEntry(block->bytes, id % 16);
}

}  // namespace plat::posix
