#include "platform/posix/kernel32/pe_image.h"

namespace plat::posix {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::optional<std::uint16_t> U16(Bytes b, std::uint64_t offset) {
  if (offset > b.size() || b.size() - offset < 2) return std::nullopt;
  return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

std::optional<std::uint32_t> U32(Bytes b, std::uint64_t offset) {
  if (offset > b.size() || b.size() - offset < 4) return std::nullopt;
  return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(b[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

bool Fits(Bytes b, std::uint64_t offset, std::uint64_t size) {
  return offset <= b.size() && size <= b.size() - offset;
}

constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kFileHeaderSize = 20;
constexpr std::uint32_t kSectionHeaderSize = 40;
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000u;

// One entry of a resource directory: its id (named entries have none) and the offset of what
// it points to, relative to the start of the resource directory.
struct ResourceEntry {
  bool named = false;
  std::uint32_t id = 0;
  bool subdirectory = false;
  std::uint32_t offset = 0;
};

std::optional<std::vector<ResourceEntry>> ReadResourceDirectory(Bytes rsrc, std::uint32_t offset) {
  const auto named = U16(rsrc, std::uint64_t{offset} + 12);
  const auto ids = U16(rsrc, std::uint64_t{offset} + 14);
  if (!named || !ids) return std::nullopt;
  const std::uint64_t count = std::uint64_t{*named} + *ids;
  if (!Fits(rsrc, std::uint64_t{offset} + 16, count * 8)) return std::nullopt;
  std::vector<ResourceEntry> entries;
  entries.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = std::uint64_t{offset} + 16 + i * 8;
    const std::uint32_t name = *U32(rsrc, at);
    const std::uint32_t target = *U32(rsrc, at + 4);
    ResourceEntry e;
    e.named = (name & kSubdirectoryFlag) != 0;
    e.id = e.named ? 0 : (name & 0xFFFFu);
    e.subdirectory = (target & kSubdirectoryFlag) != 0;
    e.offset = target & ~kSubdirectoryFlag;
    entries.push_back(e);
  }
  return entries;
}

std::optional<ResourceEntry> FindId(const std::vector<ResourceEntry>& entries, std::uint32_t id) {
  for (const ResourceEntry& e : entries) {
    if (!e.named && e.id == id) return e;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PeImage> PeImage::Parse(Bytes bytes) {
  if (bytes.size() < 64 || bytes[0] != 'M' || bytes[1] != 'Z') return std::nullopt;
  const std::uint64_t pe = *U32(bytes, 0x3C);
  if (!Fits(bytes, pe, 4 + kFileHeaderSize)) return std::nullopt;
  if (bytes[pe] != 'P' || bytes[pe + 1] != 'E' || bytes[pe + 2] != 0 || bytes[pe + 3] != 0) {
    return std::nullopt;
  }
  const std::uint64_t file_header = pe + 4;
  PeImage image;
  image.bytes_ = bytes;
  image.machine_ = *U16(bytes, file_header);
  const std::uint16_t section_count = *U16(bytes, file_header + 2);
  const std::uint16_t optional_size = *U16(bytes, file_header + 16);
  const std::uint64_t optional = file_header + kFileHeaderSize;
  if (!Fits(bytes, optional, optional_size)) return std::nullopt;
  const auto magic = U16(bytes, optional);
  if (!magic || optional_size < 2) return std::nullopt;
  std::uint32_t fixed_size = 0;
  if (*magic == kPe32Magic) {
    fixed_size = 96;
  } else if (*magic == kPe32PlusMagic) {
    fixed_size = 112;
    image.pe32_plus_ = true;
  } else {
    return std::nullopt;
  }
  if (optional_size < fixed_size) return std::nullopt;
  const std::uint32_t directory_count = *U32(bytes, optional + fixed_size - 4);
  if (std::uint64_t{directory_count} * 8 > optional_size - fixed_size) return std::nullopt;
  for (std::uint32_t i = 0; i < directory_count && i < 16; ++i) {
    const std::uint64_t at = optional + fixed_size + std::uint64_t{i} * 8;
    image.directories_.push_back({*U32(bytes, at), *U32(bytes, at + 4)});
  }
  if (section_count > kMaxSections) return std::nullopt;
  const std::uint64_t table = optional + optional_size;
  if (!Fits(bytes, table, std::uint64_t{section_count} * kSectionHeaderSize)) return std::nullopt;
  for (std::uint16_t i = 0; i < section_count; ++i) {
    const std::uint64_t at = table + std::uint64_t{i} * kSectionHeaderSize;
    PeSection s;
    for (std::uint64_t c = 0; c < 8 && bytes[at + c] != 0; ++c)
      s.name += static_cast<char>(bytes[at + c]);
    s.virtual_size = *U32(bytes, at + 8);
    s.virtual_address = *U32(bytes, at + 12);
    s.raw_size = *U32(bytes, at + 16);
    s.raw_offset = *U32(bytes, at + 20);
    if (s.raw_size != 0 && !Fits(bytes, s.raw_offset, s.raw_size)) return std::nullopt;
    const std::uint64_t extent = s.virtual_size > s.raw_size ? s.virtual_size : s.raw_size;
    if (std::uint64_t{s.virtual_address} + extent > 0x100000000ull) return std::nullopt;
    image.sections_.push_back(std::move(s));
  }
  return image;
}

PeDataDirectory PeImage::data_directory(std::uint32_t index) const {
  return index < directories_.size() ? directories_[index] : PeDataDirectory{};
}

std::optional<Bytes> PeImage::MapRva(std::uint32_t rva, std::uint32_t size) const {
  for (const PeSection& s : sections_) {
    if (rva < s.virtual_address) continue;
    const std::uint64_t into = rva - s.virtual_address;
    if (into < s.raw_size && size <= s.raw_size - into) {
      return bytes_.subspan(s.raw_offset + into, size);
    }
  }
  return std::nullopt;
}

std::optional<std::u16string> PeImage::FindStringResource(std::uint32_t id) const {
  if (id > 0xFFFFu) return std::nullopt;
  const PeDataDirectory dir = data_directory(kResourceDirectory);
  if (dir.rva == 0 || dir.size == 0) return std::nullopt;
  // The directory's own size may be understated or overstated; take what its section holds.
  std::optional<Bytes> rsrc;
  for (const PeSection& s : sections_) {
    if (dir.rva >= s.virtual_address && dir.rva - s.virtual_address < s.raw_size) {
      rsrc = MapRva(dir.rva, s.raw_size - (dir.rva - s.virtual_address));
      break;
    }
  }
  if (!rsrc) return std::nullopt;
  const auto types = ReadResourceDirectory(*rsrc, 0);
  if (!types) return std::nullopt;
  const auto type = FindId(*types, kStringResourceType);
  if (!type || !type->subdirectory) return std::nullopt;
  const auto blocks = ReadResourceDirectory(*rsrc, type->offset);
  if (!blocks) return std::nullopt;
  const auto block = FindId(*blocks, id / 16 + 1);
  if (!block || !block->subdirectory) return std::nullopt;
  const auto languages = ReadResourceDirectory(*rsrc, block->offset);
  if (!languages || languages->empty()) return std::nullopt;
  std::optional<ResourceEntry> language = FindId(*languages, 0);
  if (!language) language = languages->front();
  if (language->subdirectory) return std::nullopt;
  const auto data_rva = U32(*rsrc, language->offset);
  const auto data_size = U32(*rsrc, std::uint64_t{language->offset} + 4);
  if (!data_rva || !data_size) return std::nullopt;
  const std::optional<Bytes> table = MapRva(*data_rva, *data_size);
  if (!table) return std::nullopt;
  std::uint64_t at = 0;
  for (std::uint32_t entry = 0; entry < 16; ++entry) {
    const auto length = U16(*table, at);
    if (!length) return std::nullopt;
    at += 2;
    if (!Fits(*table, at, std::uint64_t{*length} * 2)) return std::nullopt;
    if (entry == id % 16) {
      std::u16string text;
      text.reserve(*length);
      for (std::uint32_t c = 0; c < *length; ++c)
        text.push_back(static_cast<char16_t>(*U16(*table, at + c * 2)));
      return text;
    }
    at += std::uint64_t{*length} * 2;
  }
  return std::nullopt;
}

}  // namespace plat::posix
