// The run guard's folding of a key path (which comes from the command-line tail) in the double-
// byte code page 932: any bytes give a folded path without empty names, in UTF-8 when the path
// is text in the code page, and folding is stable (a folded ASCII path folds to itself).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/guard_lock_name.h"
#include "platform/posix/posix_platform.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  static char folder[] = "/tmp/makecover-fuzz-XXXXXX";
  if (::mkdtemp(folder) == nullptr) std::abort();
  std::ofstream(std::string(folder) + "/system.ini") << "[System]\nCodePage=932\n";
  static const plat::posix::ScopedMachine machine(
      plat::posix::MachineAtRoot(folder, [](const char*) -> const char* { return nullptr; }));
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path(reinterpret_cast<const char*>(data), size);
  path = path.c_str();  // a key path ends at its first NUL
  const std::string folded = mc::FoldedKeyPath(path.c_str());
  if (!folded.empty() && (folded.front() == '\\' || folded.back() == '\\')) std::abort();
  if (folded.find("\\\\") != std::string::npos) std::abort();
  bool ascii = true;
  for (const char c : folded) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii && mc::FoldedKeyPath(folded.c_str()) != folded) std::abort();
  if (mc::GuardLockName(path.c_str()).size() > 260) std::abort();
  return 0;
}
