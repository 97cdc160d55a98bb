#include "platform/posix/kernel32/debug_output.h"

#include "platform/posix/base/machine.h"

namespace plat::posix {

void WriteDebugString(LPCSTR text, std::FILE* out) {
  if (out == nullptr || text == nullptr) return;
  std::fputs(text, out);
  std::fflush(out);
}

void OutputDebugStringA(LPCSTR text) {
  WriteDebugString(text, CurrentMachine().debug_output_to_stderr ? stderr : nullptr);
}

}  // namespace plat::posix
