#include "platform/posix/winspool/printers.h"

#include <memory>

#include "platform/posix/base/last_error.h"

namespace plat::posix {

BOOL OpenPrinterA(LPCSTR printer_name, HANDLE* printer, void* /*defaults*/) {
  if (printer == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *printer = nullptr;
  std::optional<PrinterInfo> info =
      printer_name != nullptr ? FindPrinter(printer_name) : std::nullopt;
  if (!info) {
    SetError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  *printer = AddObject(std::make_unique<PrinterObject>(std::move(*info)));
  return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
  if (ObjectAs<PrinterObject>(printer) == nullptr || !CloseObject(printer)) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

LONG DocumentPropertiesA(HWND /*window*/, HANDLE printer, LPCSTR /*device_name*/, DEVMODEA* out,
                         const DEVMODEA* in, DWORD mode) {
  const PrinterObject* object = ObjectAs<PrinterObject>(printer);
  if (object == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return -1;
  }
  if (mode == 0) return DevModeBytes();

  PageSettings settings = object->info().defaults;
  if ((mode & DM_IN_BUFFER) != 0) {
    if (in == nullptr || !MergeSettings(object->info(), *in, settings)) {
      SetError(ERROR_INVALID_PARAMETER);
      return -1;
    }
  }
  if ((mode & DM_OUT_BUFFER) != 0) {
    if (out == nullptr) {
      SetError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    WriteDevMode(object->info(), settings, out);
  }
  return IDOK;
}

}  // namespace plat::posix
