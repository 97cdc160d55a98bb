/*
 * Keeps whole font files in a map by path; its mutex is held during the read too, so threads
 * asking for one file read it once.
 */
#include "platform/posix/gdi32/font/font_file_bytes.h"

#include <map>
#include <mutex>

#include "platform/posix/base/bounded_file.h"

namespace plat::posix {
namespace {

std::mutex files_mutex;
std::map<std::string, std::shared_ptr<const std::string>> files;

}  // namespace

std::shared_ptr<const std::string> FontFileBytes(const std::string& path) {
  const std::lock_guard<std::mutex> lock(files_mutex);
  auto found = files.find(path);
  if (found != files.end()) return found->second;
  FileRead read = ReadBoundedFile(path, kMaxFontFileBytes);
  // A failure is not kept, so the next call tries the path again.
  if (!read.ok()) return nullptr;
  auto bytes = std::make_shared<const std::string>(std::move(read.bytes));
  files.emplace(path, bytes);
  return bytes;
}

void ReleaseFontFileBytes() {
  const std::lock_guard<std::mutex> lock(files_mutex);
  files.clear();
}

}  // namespace plat::posix
