// ProgramKey: the per-printer registry key under HKEY_CURRENT_USER, "SoftWare\ORVEL\" followed by
// the printer name (at most 255 characters in all). Start-up forms it once into the run; every
// registry operation of the run uses it.
#ifndef MAKECOVER_STORE_PROGRAM_KEY_H_
#define MAKECOVER_STORE_PROGRAM_KEY_H_

#include <cstddef>
#include <string_view>

namespace mc {

constexpr std::size_t kProgramKeySize = 256;
constexpr char kProgramKeyBase[] = "SoftWare\\ORVEL\\";
using ProgramKeyText = char[kProgramKeySize];

// Composes the key for `printer_name` into `key`. False, with `key` left empty, when the path
// would not fit its 256 bytes (a long name is never cut into the key of another printer), or
// when the name is empty or nothing but backslashes: the registry drops empty key names, so such
// a key would be "SoftWare\ORVEL" itself, the key above every printer's.
bool FormProgramKey(std::string_view printer_name, ProgramKeyText& key);

}  // namespace mc

#endif  // MAKECOVER_STORE_PROGRAM_KEY_H_
