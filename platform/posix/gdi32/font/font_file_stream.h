// Font files read where FreeType asks, not whole: a face reads its tables and the glyphs it loads
// through a stream on the open file (pread), so a run reads a few kilobytes of a font file where
// reading it whole into memory would copy all of it, for a CJK collection some tens of megabytes.
//
// A file is opened as the bounded reader opens one (without blocking; the opened file must be a
// regular file no larger than kMaxFontFileBytes) once per process and kept open; every face made
// from it has a stream of its own over the shared descriptor. The stream's size is the size the
// file had when it was opened: a file cut short later only makes FreeType's reads fail (a glyph
// not drawn), it never reads past the bound.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_FILE_STREAM_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_FILE_STREAM_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/posix/base/unique_fd.h"

namespace plat::posix {

// An open font file and the blocks of it read so far. FreeType reads a face in many small pieces
// (a table header, a glyph's few dozen bytes); they are served from whole blocks, each read once.
class OpenFontFile {
 public:
  static constexpr std::size_t kBlockBytes = 16 * 1024;

  OpenFontFile(UniqueFd fd, std::size_t size) : fd_(std::move(fd)), size_(size) {}
  std::size_t size() const { return size_; }

  // Copies up to `count` bytes at `offset` to `to`: the bytes copied, fewer only at the end of
  // the file or where it can no longer be read.
  std::size_t Read(std::size_t offset, unsigned char* to, std::size_t count) const;

 private:
  // Block `index`, read when first asked for; null when it cannot be read whole.
  const unsigned char* Block(std::size_t index) const;

  UniqueFd fd_;
  std::size_t size_;
  mutable std::mutex mutex_;
  mutable std::unordered_map<std::size_t, std::unique_ptr<unsigned char[]>> blocks_;
};

// The open font file at host path `path`; null when it cannot be opened (missing, not a regular
// file, empty or larger than kMaxFontFileBytes).
std::shared_ptr<const OpenFontFile> OpenFontFileAt(const std::string& path);

// Forgets the files opened; faces still made from them keep theirs.
void ReleaseOpenFontFiles();

// A FreeType stream over `file`, which must outlive every face opened on it.
struct FontStream {
  std::shared_ptr<const OpenFontFile> file;
  FT_StreamRec stream{};
};

// A stream for a face of `file` (never null when `file` is not).
std::unique_ptr<FontStream> MakeFontStream(std::shared_ptr<const OpenFontFile> file);

// Face `index` of the font file through `stream` (FT_Open_Face); 0 or FreeType's error.
FT_Error OpenStreamFace(FT_Library library, FontStream& stream, FT_Long index, FT_Face* face);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_FILE_STREAM_H_
