// PrinterFileStem: the printer name made fit to name the printer's data files. Every byte 0x5C
// (backslash), 0x2F (slash) and 0x3A (colon) becomes an underscore, wherever it stands (also as
// the second byte of a double-byte character); every other byte is kept, so the stem is exactly
// as long as the name. "\\srv\Fax:1" -> "__srv_Fax_1".
#ifndef MAKECOVER_STORE_PRINTER_FILE_STEM_H_
#define MAKECOVER_STORE_PRINTER_FILE_STEM_H_

#include <cstddef>
#include <string_view>

namespace mc {

// Writes the stem and a NUL into `stem` (`room` bytes). False, with `stem` empty, when the stem
// and its NUL do not fit: a name is never cut into the stem of another printer.
bool PrinterFileStem(std::string_view printer_name, char* stem, std::size_t room);

}  // namespace mc

#endif  // MAKECOVER_STORE_PRINTER_FILE_STEM_H_
