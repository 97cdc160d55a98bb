#include "store/job_settings.h"

namespace mc {

bool JobSettingsUsable(std::span<const std::uint8_t> file_bytes) {
  return file_bytes.size() == kJobSettingsSize && ReadInt16(file_bytes, job::kStyle) != 0;
}

}  // namespace mc
