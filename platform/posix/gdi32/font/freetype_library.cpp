/*
 * Hands out one shared FreeType library under a mutex; the first call after a release starts a new
 * one.
 */
#include "platform/posix/gdi32/font/freetype_library.h"

#include <mutex>

namespace plat::posix {
namespace {

std::mutex library_mutex;
FreeTypeLibrary process_library;

}  // namespace

FreeTypeLibrary SharedFreeTypeLibrary() {
  const std::lock_guard<std::mutex> lock(library_mutex);
  if (!process_library) {
    FT_Library library = nullptr;
    // A failed start stores nothing, so the next call tries again.
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    process_library = FreeTypeLibrary(library, [](FT_Library done) { FT_Done_FreeType(done); });
  }
  return process_library;
}

void ReleaseFreeTypeLibrary() {
  const std::lock_guard<std::mutex> lock(library_mutex);
  process_library.reset();
}

}  // namespace plat::posix
