// Replacing a file so that no reader ever sees part of it.
//
// The bytes go to a new temporary file in the target's folder (plat::posix::SafeOutputFile:
// created with O_CREAT|O_EXCL|O_NOFOLLOW and mode 0600), which is held under flock(LOCK_EX) while
// it is written, flushed with fsync and then renamed over the target; the folder is flushed
// afterwards.
//
// What a reader that opens the target sees: the old file whole (it opened before the rename),
// or the new file whole. makecover opens the target with a non-blocking exclusive flock; in the
// instant between the rename and the writer closing the new file that lock is refused, so such
// a reader counts the file as missing for that run. A failure before the rename leaves the
// target as it was and removes the temporary file.
#ifndef MAKECOVER_TOOLS_ATOMIC_FILE_H_
#define MAKECOVER_TOOLS_ATOMIC_FILE_H_

#include <cstdint>
#include <span>
#include <string>

namespace mc::tools {

// Replaces the file at host path `path` by `bytes`. False with a message in `error` on failure.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_ATOMIC_FILE_H_
