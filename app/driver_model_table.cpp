#include "app/driver_model_table.h"

#include <cstring>

#include "store/narrow_text.h"

namespace mc {
namespace {

struct DriverModel {
  const char* driver_name;
  const char* prefix;
};

constexpr DriverModel kDriverModelTable[] = {
    {"Tavix VZ 5200DX (FAX) Driver", "QEVA"}, {"VZ 5220DX (FAX) Driver", "QEVA"},
    {"VZ 5220C DX (FAX) Driver", "QEVA"},     {"VZ5210DXNv (FAX) Driver", "QEVB"},
    {"VZ5220CDXNv (FAX) Driver", "QEVB"},
};
constexpr char kUnknownDriverPrefix[] = "QEVB";

}  // namespace

const char* LabelLibraryPrefix(const char* driver_name) {
  for (const DriverModel& row : kDriverModelTable) {
    if (std::strcmp(row.driver_name, driver_name) == 0) return row.prefix;
  }
  return kUnknownDriverPrefix;
}

void LabelLibraryFileName(const char* driver_name, char* file_name) {
  mc::JoinText(file_name, kLabelLibraryNameSize, {LabelLibraryPrefix(driver_name), "REC.DLL"});
}

}  // namespace mc
