// DriverModelTable: which label library serves which fax driver. Rows are tried in order; the
// first whose driver name equals the tail's driver name exactly (byte for byte: case and blanks
// count) gives the prefix of the library file "<prefix>REC.DLL". Any other name, the empty one
// included, gives "QEVB" (the same as rows 4 and 5).
//
//   1  "Tavix VZ 5200DX (FAX) Driver"  QEVA
//   2  "VZ 5220DX (FAX) Driver"        QEVA
//   3  "VZ 5220C DX (FAX) Driver"      QEVA
//   4  "VZ5210DXNv (FAX) Driver"       QEVB
//   5  "VZ5220CDXNv (FAX) Driver"      QEVB
#ifndef MAKECOVER_APP_DRIVER_MODEL_TABLE_H_
#define MAKECOVER_APP_DRIVER_MODEL_TABLE_H_

#include <cstddef>

namespace mc {

constexpr std::size_t kLabelLibraryNameSize = 260;

// The prefix for `driver_name`.
const char* LabelLibraryPrefix(const char* driver_name);

// Writes "<prefix>REC.DLL" into `file_name` (kLabelLibraryNameSize bytes).
void LabelLibraryFileName(const char* driver_name, char* file_name);

}  // namespace mc

#endif  // MAKECOVER_APP_DRIVER_MODEL_TABLE_H_
