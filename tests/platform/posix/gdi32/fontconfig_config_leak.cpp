// Two allocations of the font libraries live until the process ends and are unreachable for
// the leak checker, whoever asks for a font: fontconfig's own configuration, loaded once
// (inside FcInitLoadConfigAndFonts, while it parses the XML files), and the pattern cairo keeps
// in its cache of toy font faces (inside cairo_toy_font_face_create). The leak checker is told
// to overlook exactly those; every other leak, fonts the emulation realises and fails to free
// included, still fails the test. Finding those frames on an allocation's stack needs the slow
// unwinder, since the system libraries keep no frame pointers.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:FcInitLoadConfigAndFonts\nleak:cairo_toy_font_face_create\n";
}
