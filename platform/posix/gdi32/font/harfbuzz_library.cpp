/*
 * Resolves HarfBuzz's functions by name at run time into one table and hands out a pointer to it.
 * LoadHarfBuzz runs Load once, even when threads race to it, and keeps the outcome, success or
 * failure, for the rest of the process. Load fills the table through Find, which takes each
 * pointer's type from the field it fills.
 */
#include "platform/posix/gdi32/font/harfbuzz_library.h"

#include <dlfcn.h>

#include <mutex>

namespace plat::posix {
namespace {

template <typename Call>
bool Find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(::dlsym(library, name));
  return call != nullptr;
}

// Kept for the process once loaded: the library stays loaded until it ends.
struct Loaded {
  HarfBuzz calls{};
  bool ok = false;
};

Loaded Load() {
  Loaded loaded;
  // RTLD_NOW makes unresolved functions fail here instead of at a later call, and RTLD_LOCAL keeps
  // the library's symbols from resolving those of libraries loaded afterwards.
  void* library = ::dlopen("libharfbuzz.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return loaded;
  HarfBuzz& h = loaded.calls;
  // The chain stops at the first missing name and leaves the later fields null, so the table may
  // be used only when ok is true.
  loaded.ok =
      Find(library, "hb_buffer_create", h.buffer_create) &&
      Find(library, "hb_buffer_destroy", h.buffer_destroy) &&
      Find(library, "hb_buffer_add_utf32", h.buffer_add_utf32) &&
      Find(library, "hb_buffer_set_direction", h.buffer_set_direction) &&
      Find(library, "hb_buffer_guess_segment_properties", h.buffer_guess_segment_properties) &&
      Find(library, "hb_buffer_get_glyph_infos", h.buffer_get_glyph_infos) &&
      Find(library, "hb_buffer_get_glyph_positions", h.buffer_get_glyph_positions) &&
      Find(library, "hb_shape", h.shape) && Find(library, "hb_blob_create", h.blob_create) &&
      Find(library, "hb_blob_destroy", h.blob_destroy) &&
      Find(library, "hb_face_create", h.face_create) &&
      Find(library, "hb_face_destroy", h.face_destroy) &&
      Find(library, "hb_font_create", h.font_create) &&
      Find(library, "hb_font_create_sub_font", h.font_create_sub_font) &&
      Find(library, "hb_font_destroy", h.font_destroy) &&
      Find(library, "hb_font_set_scale", h.font_set_scale) &&
      Find(library, "hb_font_set_funcs", h.font_set_funcs) &&
      Find(library, "hb_font_funcs_create", h.font_funcs_create) &&
      Find(library, "hb_font_funcs_destroy", h.font_funcs_destroy) &&
      Find(library, "hb_font_funcs_make_immutable", h.font_funcs_make_immutable) &&
      Find(library, "hb_font_funcs_set_glyph_h_advance_func",
           h.font_funcs_set_glyph_h_advance_func);
  return loaded;
}

}  // namespace

const HarfBuzz* LoadHarfBuzz() {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded = Load(); });
  return loaded.ok ? &loaded.calls : nullptr;
}

}  // namespace plat::posix
