// Reading the headers, sections and string resources of a PE image (EXE/DLL) held in memory.
//
// Nothing is trusted: every offset and size read from the image is checked against the bytes
// before it is used, with arithmetic that cannot overflow. An image whose headers do not hold
// together is refused as a whole by Parse; lookups into a parsed image answer "not found" for
// anything out of bounds.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_PE_IMAGE_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_PE_IMAGE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat::posix {

struct PeSection {
  std::string name;  // up to 8 characters
  std::uint32_t virtual_address = 0;
  std::uint32_t virtual_size = 0;
  std::uint32_t raw_offset = 0;
  std::uint32_t raw_size = 0;
};

struct PeDataDirectory {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
};

class PeImage {
 public:
  static constexpr std::size_t kMaxSections = 96;
  static constexpr std::uint32_t kResourceDirectory = 2;  // index in the data directories
  static constexpr std::uint16_t kStringResourceType = 6;

  // Checks the "MZ" header, e_lfanew within the bytes, the "PE\0\0" signature, the file header,
  // a PE32 or PE32+ optional header that fits its declared size (with its data directories) and
  // a section table whose raw data lies within the bytes. The image keeps a view of `bytes`,
  // which must outlive it.
  static std::optional<PeImage> Parse(std::span<const std::uint8_t> bytes);

  bool is_pe32_plus() const { return pe32_plus_; }
  std::uint16_t machine() const { return machine_; }
  const std::vector<PeSection>& sections() const { return sections_; }
  // The data directory at `index`, or an empty one when the image has fewer.
  PeDataDirectory data_directory(std::uint32_t index) const;

  // The file bytes of [rva, rva + size) when they lie within one section's raw data.
  std::optional<std::span<const std::uint8_t>> MapRva(std::uint32_t rva, std::uint32_t size) const;

  // The string `id` of the image's string tables (block id / 16 + 1, entry id % 16), as the
  // UTF-16 code units stored. The language-neutral table is preferred, else the first language.
  // nullopt when the image has no such table or it is malformed; an empty string when the entry
  // exists with length 0.
  std::optional<std::u16string> FindStringResource(std::uint32_t id) const;

 private:
  std::span<const std::uint8_t> bytes_;
  bool pe32_plus_ = false;
  std::uint16_t machine_ = 0;
  std::vector<PeDataDirectory> directories_;
  std::vector<PeSection> sections_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_PE_IMAGE_H_
