// The string tables (RT_STRING resources) of a PE image's resource directory.
//
// Strings are kept in blocks of 16: string `id` is entry id % 16 of the block named id / 16 + 1,
// and each block may be present once per language. A block is a run of 16 counted strings, each
// a 16-bit length followed by that many UTF-16LE code units (an unused entry has length 0).
//
// The resource tree is read three levels deep (type, block, language) and no deeper, so a
// directory entry that points back at a directory above it cannot make the reader loop. Every
// offset, count and size read from the image is checked against the bytes before use: a
// damaged or hostile image gives "not found", never a read outside it.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_STRING_TABLE_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_STRING_TABLE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/posix/kernel32/pe_image.h"

namespace plat::posix {

using LanguageId = std::uint16_t;

constexpr LanguageId kLanguageNeutral = 0x0000;      // LANG_NEUTRAL, SUBLANG_NEUTRAL
constexpr LanguageId kLanguageUserDefault = 0x0400;  // LANG_NEUTRAL, SUBLANG_DEFAULT
constexpr LanguageId kLanguageEnglishUs = 0x0409;

constexpr LanguageId PrimaryLanguage(LanguageId language) { return language & 0x3FF; }

// One language's copy of a string block: its language and the block's bytes.
struct StringBlock {
  LanguageId language = 0;
  std::span<const std::uint8_t> bytes;
};

// The copies of the block that holds string `id`, in the order of the resource directory.
// Copies whose data lies outside the image are left out; empty when the image has no string
// tables, no such block, or a damaged directory.
std::vector<StringBlock> FindStringBlocks(const PeImage& image, std::uint32_t id);

// The languages tried for a user whose language is `user`, in the order the Windows resource
// loader tries them for strings: neutral, the user's language, its primary language with a
// neutral sublanguage, English (United States), the neutral user default. When none of them
// has the block, the first copy in the directory is taken.
std::vector<LanguageId> LanguageFallback(LanguageId user);

// The copy that the fallback order picks, or nullopt when `blocks` is empty.
std::optional<StringBlock> PickStringBlock(const std::vector<StringBlock>& blocks, LanguageId user);

// Entry `index` (0..15) of a block as its stored code units; nullopt when the block ends before
// it (a block cut short or with a length that runs past its end).
std::optional<std::u16string> ReadStringEntry(std::span<const std::uint8_t> block,
                                              std::uint32_t index);

// String `id` in the language picked for `user`; nullopt when there is no such block or the
// picked copy is damaged; an unused entry gives an empty string.
std::optional<std::u16string> FindString(const PeImage& image, std::uint32_t id, LanguageId user);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_STRING_TABLE_H_
