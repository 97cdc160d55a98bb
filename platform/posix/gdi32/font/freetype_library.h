// The process's FreeType library. Every face made from it holds a reference, so the library
// outlives its last face even after ReleaseFreeTypeLibrary.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FREETYPE_LIBRARY_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FREETYPE_LIBRARY_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace plat::posix {

using FreeTypeLibrary = std::shared_ptr<FT_LibraryRec_>;

// The library, made on first use; null when FreeType cannot start.
FreeTypeLibrary SharedFreeTypeLibrary();

// Drops the process's reference: the library is done with once its last face is.
void ReleaseFreeTypeLibrary();

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FREETYPE_LIBRARY_H_
