// Whether a process could still get `bytes` more memory now: an allocation of that size is
// made and given back at once (glibc maps a block this large of its own and unmaps it again).
//
// For libraries that do not survive a failed allocation in some of their work (fontconfig while
// it loads its configuration, cairo's PostScript writer while it writes a page): such work is
// begun only with this much to spare, so that under a memory limit it fails before it starts.
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_MEMORY_HEADROOM_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_MEMORY_HEADROOM_H_

#include <cstddef>
#include <cstdlib>

namespace plat::posix {

// What the libraries' work above needs at most, measured with room to spare.
constexpr std::size_t kLibraryHeadroom = 16u << 20;

inline bool HasMemoryHeadroom(std::size_t bytes = kLibraryHeadroom) {
  void* block = std::malloc(bytes);
  if (block == nullptr) return false;
  std::free(block);
  return true;
}

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_MEMORY_HEADROOM_H_
