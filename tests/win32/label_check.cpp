// Loads each label library by its bare name, as the program does, and prints every label it
// must carry, one "<library> <id> <text>" line each. Exits 1 when a library does not load or a
// label is missing or empty.
#include "platform/win32/windows_headers.h"

#include <cstdio>

int main() {
  const char* const libraries[] = {"QEVAREC.DLL", "QEVBREC.DLL"};
  const UINT ids[] = {2726, 2727, 2728, 2729, 2730, 2731, 2839, 2888};
  int failures = 0;
  for (const char* name : libraries) {
    HMODULE library = ::LoadLibraryA(name);
    if (library == nullptr) {
      std::printf("%s does not load (error %lu)\n", name, ::GetLastError());
      ++failures;
      continue;
    }
    for (UINT id : ids) {
      char text[128] = {};
      int length = ::LoadStringA(library, id, text, sizeof(text));
      if (length <= 0) ++failures;
      std::printf("%s %u %s\n", name, id, length > 0 ? text : "<missing>");
    }
    ::FreeLibrary(library);
  }
  return failures == 0 ? 0 : 1;
}
