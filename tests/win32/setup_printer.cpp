// Sets up the fax printer the Windows tests print on, in a fresh Wine prefix: the Wine
// PostScript driver with the generic PPD that Wine carries inside winspool.drv, and the
// printer "Fax1" on the port "FILE:" (each print job then goes to the file its StartDoc names).
//
//   setup_printer.exe [printer name]      (default Fax1)
//
// Exits 0 when the printer exists afterwards, else prints why and exits 1.
#include "platform/win32/windows_headers.h"

#include <winspool.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kDriverName[] = "Wine PostScript Driver";
constexpr char kDriverFile[] = "wineps.drv";
constexpr char kPpdName[] = "makecover_fax.ppd";

int Fail(const char* what) {
  std::fprintf(stderr, "setup_printer: %s failed (error %lu)\n", what, ::GetLastError());
  return 1;
}

// Writes the PPD resource (type "PPDFILE", id 1) of winspool.drv to `path`.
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
      DWORD done = 0;
      written = ::WriteFile(file, bytes, size, &done, nullptr) && done == size;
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
