// For tests that leave fonts selected or undeleted on purpose (bad handles, stock fonts): the
// font libraries then stay in use to the end, and fontconfig's configuration, loaded once inside
// FcInitLoadConfigAndFonts, is unreachable for the leak checker at exit. The checker is told to
// overlook exactly that allocation; every other leak still fails the test. Finding the frame on
// the allocation's stack needs the slow unwinder, as the system libraries keep no frame pointers.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:FcInitLoadConfigAndFonts\n"; }
