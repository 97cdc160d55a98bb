#include "platform/posix/kernel32/folded_name_index.h"

#include "base/fnv1a.h"
#include "platform/posix/base/ascii_case.h"

namespace plat::posix {

std::uint64_t FoldedNameIndex::Hash(std::size_t group, std::string_view name) {
  // FNV-1a over the group's bytes and the upper-cased name.
  std::uint64_t hash = base::kFnv1a64Offset;
  for (std::size_t i = 0; i < sizeof group; ++i) {
    hash = base::Fnv1a64Byte(hash, static_cast<unsigned char>((group >> (8 * i)) & 0xFFu));
  }
  for (const char c : name)
    hash = base::Fnv1a64Byte(hash, static_cast<unsigned char>(AsciiUpper(c)));
  // FNV's low bits are weak on their own and the table takes its slot from them: mix the high
  // bits in (MurmurHash3's finaliser).
  hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdULL;
  hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53ULL;
  return hash ^ (hash >> 33);
}

bool FoldedNameIndex::Add(std::uint64_t hash) {
  if (hashes_.size() >= kMaxItems) return false;
  hashes_.push_back(hash);
  if (hashes_.size() * 2 > slots_.size()) {
    Grow();
  } else {
    Place(hashes_.size() - 1);
  }
  return true;
}

void FoldedNameIndex::Place(std::size_t item) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hashes_[item] & mask;
  while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
  slots_[slot] = Tag(hashes_[item]) | (static_cast<std::uint64_t>(item) + 1);
}

void FoldedNameIndex::Grow() {
  slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, kEmpty);
  for (std::size_t item = 0; item < hashes_.size(); ++item) Place(item);
}

}  // namespace plat::posix
