// Fields of a printer-settings (DEVMODEA) buffer of the size the driver reports, read and written
// by offset so that no access goes past the buffer or assumes its alignment.
#ifndef MAKECOVER_APP_DEVMODE_FIELDS_H_
#define MAKECOVER_APP_DEVMODE_FIELDS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace mc {

// The smallest settings buffer the print loop works with: up to and including dmYResolution.
constexpr std::size_t kSmallestDevMode =
    offsetof(plat::DEVMODEA, dmYResolution) + sizeof(plat::DEVMODEA::dmYResolution);

class DevModeFields {
 public:
  DevModeFields(std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  std::uint8_t* bytes() const { return bytes_; }
  std::size_t size() const { return size_; }
  // The buffer as the spooler calls take it (they read and write it by its own sizes).
  plat::DEVMODEA* devmode() const { return reinterpret_cast<plat::DEVMODEA*>(bytes_); }

  plat::DWORD Fields() const { return Get<plat::DWORD>(offsetof(plat::DEVMODEA, dmFields)); }
#define MC_SHORT_FIELD(Name, member)                                          \
  short Name() const { return Get<short>(offsetof(plat::DEVMODEA, member)); } \
  void Set##Name(short value) { Put<short>(offsetof(plat::DEVMODEA, member), value); }
  MC_SHORT_FIELD(Orientation, dmOrientation)
  MC_SHORT_FIELD(PaperSize, dmPaperSize)
  MC_SHORT_FIELD(PaperLength, dmPaperLength)
  MC_SHORT_FIELD(PaperWidth, dmPaperWidth)
  MC_SHORT_FIELD(Color, dmColor)
  MC_SHORT_FIELD(YResolution, dmYResolution)
#undef MC_SHORT_FIELD

 private:
  template <class T>
  T Get(std::size_t offset) const {
    T value{};
    if (offset + sizeof(T) <= size_) std::memcpy(&value, bytes_ + offset, sizeof(T));
    return value;
  }
  template <class T>
  void Put(std::size_t offset, T value) {
    if (offset + sizeof(T) <= size_) std::memcpy(bytes_ + offset, &value, sizeof(T));
  }

  std::uint8_t* bytes_;
  std::size_t size_;
};

}  // namespace mc

#endif  // MAKECOVER_APP_DEVMODE_FIELDS_H_
