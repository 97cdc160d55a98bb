// The bytes of font files, read once per process through the bounded reader and shared by every
// face made from them (FreeType reads a face from memory that must outlive it).
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_FILE_BYTES_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_FILE_BYTES_H_

#include <cstddef>
#include <memory>
#include <string>

namespace plat::posix {

// The largest font file read: a CJK collection of several faces is about 30 MB.
constexpr std::size_t kMaxFontFileBytes = std::size_t{64} << 20;

// The whole file at host path `path`; null when it cannot be read (missing, not a regular file,
// larger than kMaxFontFileBytes).
std::shared_ptr<const std::string> FontFileBytes(const std::string& path);

// Forgets the files read; faces still made from them keep their bytes.
void ReleaseFontFileBytes();

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_FILE_BYTES_H_
