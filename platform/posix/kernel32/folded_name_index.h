// An O(1) index of named items whose names compare without regard to ASCII letter case (the
// sections of an INI file, the keys within them).
//
// The index keeps no names, only item numbers in an open-addressed table: items are numbered
// 0, 1, 2 ... in the order they are added (at most kMaxItems), and the caller, which keeps the
// items, says whether item n is the one looked for. Each slot holds an item number and part of
// its hash, so a probe reads one slot and the caller is asked only about likely matches. A name
// belongs to a group (for keys: the number of their section), so that one index serves every
// section.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_FOLDED_NAME_INDEX_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_FOLDED_NAME_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plat::posix {

class FoldedNameIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::size_t kMaxItems = 0xFFFFFFFEu;

  // The hash of `name` in `group`, the same for every spelling of the name in letter case.
  static std::uint64_t Hash(std::size_t group, std::string_view name);

  // The item with `hash` for which `is_item(n)` is true, or kNone.
  template <typename IsItem>
  std::size_t Find(std::uint64_t hash, IsItem is_item) const {
    if (slots_.empty()) return kNone;
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t tag = Tag(hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t held = slots_[slot];
      if (held == kEmpty) return kNone;
      const std::size_t item = static_cast<std::size_t>(held & 0xFFFFFFFFu) - 1;
      if ((held & ~std::uint64_t{0xFFFFFFFFu}) == tag && is_item(item)) return item;
    }
  }

  // Adds the next item (number Size()) with `hash`; false (and nothing added) when the index
  // holds kMaxItems already.
  bool Add(std::uint64_t hash);

  std::size_t Size() const { return hashes_.size(); }

 private:
  // A slot holds the hash's upper half over item number + 1; 0 is an empty slot.
  static constexpr std::uint64_t kEmpty = 0;
  static std::uint64_t Tag(std::uint64_t hash) { return hash & ~std::uint64_t{0xFFFFFFFFu}; }

  void Place(std::size_t item);
  void Grow();

  std::vector<std::uint64_t> hashes_;  // of each item, by number, for growing the table
  std::vector<std::uint64_t> slots_;   // a power of two in size, at most half full
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_FOLDED_NAME_INDEX_H_
