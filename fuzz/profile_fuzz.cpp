// INI text (printers.ini, system.ini, layout templates): any bytes parse, and every key the
// reader lists can be read back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/posix/kernel32/profile_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const plat::posix::Profile profile = plat::posix::Profile::Parse(text);
  for (const auto& section : profile.Sections()) {
    for (const auto& key : profile.Keys(section)) {
      if (!profile.Get(section, key).has_value()) std::abort();
      (void)profile.GetInt(section, key, 0);
    }
  }
  (void)plat::posix::ParseProfileInt(text);
  return 0;
}
