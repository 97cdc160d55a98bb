// HarfBuzz, loaded when text first needs shaping (dlopen of Debian's libharfbuzz.so.0, which
// ships no static archive) instead of at every start: the shared library brings GLib and eight
// more libraries with it, and GLib aborts the process when an allocation fails while it starts.
// Text of simple scripts, the driver's pages in their code pages, never loads it.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_HARFBUZZ_LIBRARY_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_HARFBUZZ_LIBRARY_H_

#include <hb.h>

namespace plat::posix {

// The calls the layout makes, from the loaded library.
struct HarfBuzz {
  decltype(&hb_buffer_create) buffer_create;
  decltype(&hb_buffer_destroy) buffer_destroy;
  decltype(&hb_buffer_add_utf32) buffer_add_utf32;
  decltype(&hb_buffer_set_direction) buffer_set_direction;
  decltype(&hb_buffer_guess_segment_properties) buffer_guess_segment_properties;
  decltype(&hb_buffer_get_glyph_infos) buffer_get_glyph_infos;
  decltype(&hb_buffer_get_glyph_positions) buffer_get_glyph_positions;
  decltype(&hb_shape) shape;
  decltype(&hb_blob_create) blob_create;
  decltype(&hb_blob_destroy) blob_destroy;
  decltype(&hb_face_create) face_create;
  decltype(&hb_face_destroy) face_destroy;
  decltype(&hb_font_create) font_create;
  decltype(&hb_font_create_sub_font) font_create_sub_font;
  decltype(&hb_font_destroy) font_destroy;
  decltype(&hb_font_set_scale) font_set_scale;
  decltype(&hb_font_set_funcs) font_set_funcs;
  decltype(&hb_font_funcs_create) font_funcs_create;
  decltype(&hb_font_funcs_destroy) font_funcs_destroy;
  decltype(&hb_font_funcs_make_immutable) font_funcs_make_immutable;
  decltype(&hb_font_funcs_set_glyph_h_advance_func) font_funcs_set_glyph_h_advance_func;
};

// The library, loaded on the first call; null when it cannot be loaded (then text is laid out
// unshaped: one glyph per character, right-to-left runs reversed).
const HarfBuzz* LoadHarfBuzz();

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_HARFBUZZ_LIBRARY_H_
