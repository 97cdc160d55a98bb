/*
 * Hands the bytes to SafeOutputFile and turns a failure into one message that names the step and
 * the file concerned.
 */
#include "tools/makecover-job/atomic_file.h"

#include <cstring>
#include <memory>

#include "platform/posix/base/safe_output.h"

namespace mc::tools {

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error) {
  using plat::posix::SafeOutputFile;
  std::unique_ptr<SafeOutputFile> file =
      SafeOutputFile::Create(path, SafeOutputFile::Options{.hold_lock = true, .sync_folder = true});
  if (file == nullptr) {
    error = "cannot create a temporary file for " + path + ": " + std::strerror(errno);
    return false;
  }
  // Commit runs only after a complete Write, so a failed write never reaches the rename.
  if (file->Write(bytes.data(), bytes.size()) && file->Commit()) return true;
  const std::string step = file->failed_step();
  // These steps are reported under the target's name; a failure in another step names the
  // temporary file.
  const std::string& what = step == "rename" || step == "flush the folder of" || step == "close"
                                ? path
                                : file->temporary();
  error = "cannot " + step + " " + what + ": " + std::strerror(file->error_number());
  return false;
}

}  // namespace mc::tools
