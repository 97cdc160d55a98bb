// Before the initialisers of the libraries linked in statically (pixman's allocates and does not
// survive an allocation that fails): a process that cannot have a megabyte more could make no
// page, and says so and fails as a run that runs out of memory later does.
#include <unistd.h>

#include <cstddef>
#include <string_view>

#include "platform/posix/base/memory_headroom.h"

namespace {

// Less than any page takes, more than the libraries' own start-up allocates.
constexpr std::size_t kStartHeadroom = 1u << 20;
constexpr int kExitFailed = 1;

__attribute__((constructor(101))) void EndUnlessThereIsMemoryToStart() {
  if (plat::posix::HasMemoryHeadroom(kStartHeadroom)) return;
  constexpr std::string_view kMessage = "makecover-faxcover: out of memory\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage.data(), kMessage.size());
  ::_exit(kExitFailed);
}

}  // namespace
