// A stand-in program for the Windows backend tests: it goes in through the real GUI entry
// (entry_win32.cpp) and prints one empty page through the Platform calls the print loop uses,
// so the backend, the entry's tail and the spooler can be checked before the program proper
// is linked. Its tail is "Printer!OutputFile"; it exits with 0 when every call succeeded, else
// with the number of the step that failed.
#include <cstring>
#include <string>

#include "app/make_cover_main.h"
#include "platform/platform.h"

int MakeCoverMain(plat::HINSTANCE instance, plat::HINSTANCE previous, char* command_tail,
                  int /*show*/) {
  if (previous != nullptr || command_tail == nullptr) return 1;
  char* bang = std::strchr(command_tail, '!');
  if (bang == nullptr) return 2;
  *bang = '\0';
  const char* printer_name = command_tail;
  const char* output = bang + 1;

  char own_file[plat::MAX_PATH] = {};
  plat::DWORD own_length = plat::GetModuleFileNameA(instance, own_file, plat::MAX_PATH);
  if (own_length == 0 || std::strstr(own_file, "print_smoke") == nullptr) return 3;

  plat::HANDLE printer = nullptr;
  if (!plat::OpenPrinterA(printer_name, &printer, nullptr)) return 4;
  plat::LONG size = plat::DocumentPropertiesA(nullptr, printer, printer_name, nullptr, nullptr, 0);
  if (size < static_cast<plat::LONG>(sizeof(plat::DEVMODEA))) return 5;
  std::string current(static_cast<std::size_t>(size), '\0');
  std::string merged(static_cast<std::size_t>(size), '\0');
  auto* current_mode = reinterpret_cast<plat::DEVMODEA*>(current.data());
  auto* merged_mode = reinterpret_cast<plat::DEVMODEA*>(merged.data());
  if (plat::DocumentPropertiesA(nullptr, printer, printer_name, current_mode, nullptr,
                                plat::DM_OUT_BUFFER) != plat::IDOK) {
    return 6;
  }
  current_mode->dmPaperSize = plat::DMPAPER_A4;
  current_mode->dmOrientation = plat::DMORIENT_PORTRAIT;
  current_mode->dmYResolution = 300;
  if (plat::DocumentPropertiesA(nullptr, printer, printer_name, merged_mode, current_mode,
                                plat::DM_IN_BUFFER | plat::DM_OUT_BUFFER) != plat::IDOK) {
    return 7;
  }
  plat::ClosePrinter(printer);

  plat::HDC dc = plat::CreateDCA("WINSPOOL", printer_name, nullptr, merged_mode);
  if (dc == nullptr) return 8;
  plat::DOCINFOA doc{};
  doc.cbSize = sizeof(doc);
  doc.lpszDocName = "MAKE COVER PAGE";
  doc.lpszOutput = output;
  int result = 0;
  if (plat::StartDocA(dc, &doc) <= 0) result = 9;
  if (result == 0 && plat::StartPage(dc) <= 0) result = 10;
  if (result == 0 && plat::GetDeviceCaps(dc, plat::LOGPIXELSY) <= 0) result = 11;
  if (result == 0 && plat::EndPage(dc) <= 0) result = 12;
  if (result == 0 && plat::EndDoc(dc) <= 0) result = 13;
  plat::DeleteDC(dc);
  return result;
}
