// A file makecover-faxcover reads and hands to the core by name (its template, its logo), held
// open and named by its descriptor (/proc/self/fd/<n>): what the core reads through the name is
// the file that was opened and checked, whatever becomes of its own name meanwhile, and the name
// is short and plain whatever the file's own is (a long one, or one with a '\' that the
// emulation's path mapping would read as a separator).
#ifndef MAKECOVER_TOOLS_HELD_FILE_H_
#define MAKECOVER_TOOLS_HELD_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/posix/base/unique_fd.h"

namespace mc::tools {

class HeldFile {
 public:
  HeldFile() = default;
  // Opens `path` for reading (never waiting for a writer of a FIFO); false when it cannot be
  // opened (then name() is `path` itself, so that reading it reports why).
  bool Open(const std::string& path);

  // Holds `bytes` in a memory file of this process instead; false when none can be made.
  bool HoldBytes(std::string_view bytes);

  // The name that reads the held file.
  const std::string& name() const { return name_; }

 private:
  plat::posix::UniqueFd fd_{-1};
  std::string name_;
};

// All bytes of the memory file (or any seekable file) `fd`, read from its start; false when it
// cannot be read or holds more than `limit`.
bool ReadMemoryFile(int fd, std::size_t limit, std::string& bytes);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_HELD_FILE_H_
