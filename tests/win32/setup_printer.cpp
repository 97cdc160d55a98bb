// Sets up the fax printer the Windows tests print on, in a fresh Wine prefix: the Wine
// PostScript driver with the generic PPD that Wine carries inside winspool.drv made into a fax
// printer's (its default resolution the fax resolution of 200 dpi, every paper's imageable area
// the whole sheet, so the page is drawn at full size from its very edge, as on a fax), and the
// printer "Fax1" on the port "FILE:" (each print job then goes to the file its StartDoc names).
//
//   setup_printer.exe [printer name]      (default Fax1)
//
// Exits 0 when the printer exists afterwards, else prints why and exits 1.
#include "platform/win32/windows_headers.h"

#include <winspool.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr char kDriverName[] = "Wine PostScript Driver";
constexpr char kDriverFile[] = "wineps.drv";
constexpr char kPpdName[] = "makecover_fax.ppd";

int Fail(const char* what) {
  std::fprintf(stderr, "setup_printer: %s failed (error %lu)\n", what, ::GetLastError());
  return 1;
}

// The text between the first pair of double quotes of a PPD line.
std::string Quoted(const std::string& line) {
  const std::size_t open = line.find('"');
  const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// The option keyword of a "*Keyword Option/Text: value" line.
std::string OptionOf(const std::string& line) {
  const std::size_t space = line.find(' ');
  const std::size_t end = line.find_first_of("/:", space);
  return space == std::string::npos || end == std::string::npos
             ? std::string()
             : line.substr(space + 1, end - space - 1);
}

// The generic PPD as a fax printer's: 200 dpi by default, imageable areas the whole paper.
std::string FaxPpd(const std::string& generic) {
  std::map<std::string, std::string> dimensions;  // paper -> "width length"
  std::istringstream scan(generic);
  for (std::string line; std::getline(scan, line);) {
    if (line.rfind("*PaperDimension ", 0) == 0) dimensions[OptionOf(line)] = Quoted(line);
  }
  std::string out;
  std::istringstream lines(generic);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("*DefaultResolution:", 0) == 0) {
      out += "*DefaultResolution: 200dpi\n";
      out += "*Resolution 200dpi/200 DPI: \"<</HWResolution[200 200]>>setpagedevice\"\n";
      continue;
    }
    if (line.rfind("*ImageableArea ", 0) == 0) {
      const auto paper = dimensions.find(OptionOf(line));
      if (paper != dimensions.end()) {
        out += line.substr(0, line.find('"')) + "\"0 0 " + paper->second + "\"\n";
        continue;
      }
    }
    out += line + "\n";
  }
  return out;
}

// Writes the PPD resource (type "PPDFILE", id 1) of winspool.drv to `path`, made a fax
// printer's.
bool WritePpd(const std::string& path) {
  HMODULE spool = ::LoadLibraryA("winspool.drv");
  if (spool == nullptr) return false;
  bool written = false;
  HRSRC resource = ::FindResourceA(spool, MAKEINTRESOURCEA(1), "PPDFILE");
  HGLOBAL loaded = resource != nullptr ? ::LoadResource(spool, resource) : nullptr;
  const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  DWORD size = resource != nullptr ? ::SizeofResource(spool, resource) : 0;
  if (bytes != nullptr && size > 0) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      const std::string ppd = FaxPpd(std::string(static_cast<const char*>(bytes), size));
      const auto length = static_cast<DWORD>(ppd.size());
      DWORD done = 0;
      written = ::WriteFile(file, ppd.data(), length, &done, nullptr) && done == length;
      ::CloseHandle(file);
    }
  }
  ::FreeLibrary(spool);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  std::string printer = argc > 1 ? argv[1] : "Fax1";

  char driver_dir[MAX_PATH] = {};
  DWORD needed = 0;
  if (!::GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(driver_dir),
                                    sizeof(driver_dir), &needed)) {
    return Fail("GetPrinterDriverDirectoryA");
  }
  ::CreateDirectoryA(driver_dir, nullptr);
  std::string ppd = std::string(driver_dir) + "\\" + kPpdName;
  if (!WritePpd(ppd)) return Fail("writing the PPD from winspool.drv");

  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<char*>(kDriverName);
  driver.pDriverPath = const_cast<char*>(kDriverFile);
  driver.pDataFile = ppd.data();
  driver.pConfigFile = const_cast<char*>(kDriverFile);
  driver.pDefaultDataType = const_cast<char*>("RAW");
  if (!::AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                             APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY)) {
    return Fail("AddPrinterDriverExA");
  }

  PRINTER_INFO_2A info{};
  info.pPrinterName = printer.data();
  info.pPortName = const_cast<char*>("FILE:");
  info.pDriverName = const_cast<char*>(kDriverName);
  info.pPrintProcessor = const_cast<char*>("winprint");
  info.pDatatype = const_cast<char*>("RAW");
  info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  HANDLE handle = ::AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
  if (handle == nullptr) {
    if (::GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) return Fail("AddPrinterA");
  } else {
    ::ClosePrinter(handle);
  }

  HANDLE check = nullptr;
  if (!::OpenPrinterA(printer.data(), &check, nullptr)) return Fail("OpenPrinterA");
  ::ClosePrinter(check);
  std::printf("printer %s ready (driver %s, PPD %s)\n", printer.c_str(), kDriverName, ppd.c_str());
  return 0;
}
