// The command-line tail: any bytes give a bounded driver name, a known library name and a printer
// name that is a prefix of the tail.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/command_tail.h"
#include "app/driver_model_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string tail(reinterpret_cast<const char*>(data), size);
  tail = tail.c_str();  // the tail ends at its first NUL, as the process hands it over
  const std::string original = tail;
  char driver[mc::kDriverNameSize];
  mc::DriverNameFromTail(tail.data(), driver);
  if (std::strlen(driver) >= mc::kDriverNameSize) std::abort();
  char library[mc::kLabelLibraryNameSize];
  mc::LabelLibraryFileName(driver, library);
  if (std::strcmp(library, "QEVAREC.DLL") != 0 && std::strcmp(library, "QEVBREC.DLL") != 0) {
    std::abort();
  }
  const char* printer = mc::PrinterNameFromTail(tail.data());
  if (original.compare(0, std::strlen(printer), printer) != 0) std::abort();
  return 0;
}
