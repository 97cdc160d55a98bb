/*
 * Serves FreeType's reads from files that stay open. OpenFontFileAt keeps one OpenFontFile per
 * path, MakeFontStream puts it behind a stream record with ReadAt as its callback, and
 * OpenStreamFace gives that record to FreeType. Each read of data then goes through
 * OpenFontFile::Read to Block, which fills blocks on demand. One mutex guards the map of files,
 * and one in each file guards its blocks.
 */
#include "platform/posix/gdi32/font/font_file_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/posix/base/bounded_file.h"
#include "platform/posix/gdi32/font/font_file_bytes.h"

namespace plat::posix {
namespace {

std::mutex files_mutex;
std::map<std::string, std::shared_ptr<const OpenFontFile>> files;

std::shared_ptr<const OpenFontFile> Open(const std::string& path) {
  OpenedFile opened = OpenBoundedFile(path, kMaxFontFileBytes);
  if (!opened.ok() || opened.size == 0) return nullptr;
  return std::make_shared<const OpenFontFile>(std::move(opened.fd),
                                              static_cast<std::size_t>(opened.size));
}

// FreeType's read: `count` bytes at `offset` into `buffer`, the bytes read; with a count of 0 a
// seek, 0 when the offset lies within the file.
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                     unsigned long count) {
  if (count == 0) return offset <= stream->size ? 0 : 1;
  const auto* file = static_cast<const OpenFontFile*>(stream->descriptor.pointer);
  return static_cast<unsigned long>(file->Read(offset, buffer, count));
}

}  // namespace

// Needs mutex_ held and a block that starts below size_, or size_ - start would wrap; Read sees to
// both. The pointer outlasts later insertions, since the map holds each block by unique_ptr and
// none is erased.
const unsigned char* OpenFontFile::Block(std::size_t index) const {
  auto found = blocks_.find(index);
  if (found != blocks_.end()) return found->second.get();
  const std::size_t start = index * kBlockBytes;
  // The last block is shorter: in a file of 40000 bytes block 2 starts at 32768 and has 7232.
  const std::size_t length = std::min(kBlockBytes, size_ - start);
  auto block = std::make_unique<unsigned char[]>(length);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n =
        ::pread(fd_.get(), block.get() + done, length - done, static_cast<off_t>(start + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return nullptr;  // cut short or failing since it was opened
    done += static_cast<std::size_t>(n);
  }
  // Only a complete block is stored, so one that failed is tried again when next asked for.
  return blocks_.emplace(index, std::move(block)).first->second.get();
}

std::size_t OpenFontFile::Read(std::size_t offset, unsigned char* to, std::size_t count) const {
  if (offset >= size_) return 0;
  // Subtracting cannot wrap after the check above, where offset + count could.
  count = std::min(count, size_ - offset);
  const std::lock_guard<std::mutex> lock(mutex_);
  std::size_t done = 0;
  while (done < count) {
    const std::size_t at = offset + done;
    const unsigned char* block = Block(at / kBlockBytes);
    if (block == nullptr) break;
    const std::size_t within = at % kBlockBytes;
    // Stops at the block's end: 10 bytes at 16380 are 4 from block 0, then 6 from block 1.
    const std::size_t piece =
        std::min(count - done, std::min(kBlockBytes, size_ - (at - within)) - within);
    std::memcpy(to + done, block + within, piece);
    done += piece;
  }
  return done;
}

std::shared_ptr<const OpenFontFile> OpenFontFileAt(const std::string& path) {
  const std::lock_guard<std::mutex> lock(files_mutex);
  auto found = files.find(path);
  if (found != files.end()) return found->second;
  std::shared_ptr<const OpenFontFile> file = Open(path);
  if (file) files.emplace(path, file);
  return file;
}

void ReleaseOpenFontFiles() {
  const std::lock_guard<std::mutex> lock(files_mutex);
  files.clear();
}

std::unique_ptr<FontStream> MakeFontStream(std::shared_ptr<const OpenFontFile> file) {
  if (!file) return nullptr;
  auto stream = std::make_unique<FontStream>();
  stream->file = std::move(file);
  stream->stream.size = static_cast<unsigned long>(stream->file->size());
  stream->stream.descriptor.pointer = const_cast<OpenFontFile*>(stream->file.get());
  stream->stream.read = ReadAt;
  return stream;
}

// FreeType keeps the address of the stream record while the face lives, so the FontStream must
// stay where it is until then.
FT_Error OpenStreamFace(FT_Library library, FontStream& stream, FT_Long index, FT_Face* face) {
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &stream.stream;
  return FT_Open_Face(library, &args, index, face);
}

}  // namespace plat::posix
