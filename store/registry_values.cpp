#include "store/registry_values.h"

#include <cstring>

namespace mc {
namespace {

// Values longer than this are not read back at all.
constexpr plat::DWORD kLongestValueRead = 1u << 20;

void CopyValueHead(plat::HKEY key, const char* value_name, plat::DWORD whole, std::uint8_t* out,
                   plat::DWORD size) {
  if (whole > kLongestValueRead) return;
  HeapBlock all = AllocateZeroed(whole);
  if (!all) return;
  plat::DWORD room = whole;
  if (plat::RegQueryValueExA(key, value_name, nullptr, nullptr, all.get(), &room) !=
          plat::ERROR_SUCCESS ||
      room < size) {
    return;
  }
  std::memcpy(out, all.get(), size);
}

}  // namespace

bool WriteBinaryValue(plat::HKEY root, const char* sub_key, const char* value_name,
                      const plat::BYTE* data, plat::DWORD size) {
  plat::HKEY key = nullptr;
  if (plat::RegCreateKeyA(root, sub_key, &key) != plat::ERROR_SUCCESS) return false;
  const plat::LONG stored = plat::RegSetValueExA(key, value_name, 0, plat::REG_BINARY, data, size);
  plat::RegCloseKey(key);
  return stored == plat::ERROR_SUCCESS;
}

HeapBlock ReadBinaryValue(plat::HKEY root, const char* sub_key, const char* value_name,
                          plat::DWORD size) {
  HeapBlock block = AllocateZeroed(size);
  if (!block) return block;
  plat::HKEY key = nullptr;
  if (plat::RegOpenKeyA(root, sub_key, &key) == plat::ERROR_SUCCESS) {
    plat::DWORD room = size;
    const plat::LONG read =
        plat::RegQueryValueExA(key, value_name, nullptr, nullptr, block.get(), &room);
    if (read == plat::ERROR_MORE_DATA) {
      // The system leaves the buffer undefined when the value is longer than the room: read the
      // whole value once more and keep its first `size` bytes.
      std::memset(block.get(), 0, size);
      CopyValueHead(key, value_name, room, block.get(), size);
    } else if (read != plat::ERROR_SUCCESS) {
      std::memset(block.get(), 0, size);
    }
    plat::RegCloseKey(key);
  }
  return block;
}

}  // namespace mc
