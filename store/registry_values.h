// The two binary values the program keeps under its per-printer key, and the helpers that
// write and read them.
//
//   DoingCP                    REG_BINARY, 1 byte: 1 while a run for the printer is under way,
//                              0 (or absent) when none is.
//   CurrentCoverPageFilesName  REG_BINARY, 260 bytes: the temporary file name of the page being
//                              printed, NUL-ended and zero-padded; all zeros otherwise.
#ifndef MAKECOVER_STORE_REGISTRY_VALUES_H_
#define MAKECOVER_STORE_REGISTRY_VALUES_H_

#include "platform/platform.h"
#include "store/heap_block.h"

namespace mc {

constexpr char kDoingCP[] = "DoingCP";
constexpr char kCurrentCoverPageFilesName[] = "CurrentCoverPageFilesName";
constexpr plat::DWORD kCoverPageFileNameSize = 260;

// Opens (creating it, with every missing key above it) `sub_key` under `root` and stores `data`
// as a REG_BINARY value. True exactly when the value was stored.
bool WriteBinaryValue(plat::HKEY root, const char* sub_key, const char* value_name,
                      const plat::BYTE* data, plat::DWORD size);

// A zeroed block of exactly `size` bytes from the process heap holding the value's bytes, as many
// as were stored and fit; a missing key or value leaves it all zeros, and the key is never
// created. Of a value longer than `size` the block holds its first `size` bytes (never bytes the
// system left undefined). Null only when no memory could be had.
HeapBlock ReadBinaryValue(plat::HKEY root, const char* sub_key, const char* value_name,
                          plat::DWORD size);

}  // namespace mc

#endif  // MAKECOVER_STORE_REGISTRY_VALUES_H_
