#include "platform/posix/kernel32/debug_output.h"

#include <cstdlib>
#include <cstring>

namespace plat::posix {

bool DebugOutputWanted() {
  static const bool wanted = [] {
    const char* value = std::getenv("MAKECOVER_DEBUG");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return wanted;
}

void WriteDebugString(LPCSTR text, std::FILE* out) {
  if (out == nullptr || text == nullptr) return;
  std::fputs(text, out);
  std::fflush(out);
}

void OutputDebugStringA(LPCSTR text) {
  WriteDebugString(text, DebugOutputWanted() ? stderr : nullptr);
}

}  // namespace plat::posix
