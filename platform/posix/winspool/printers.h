// The print spooler's printer calls: OpenPrinterA, ClosePrinter and DocumentPropertiesA on the
// printers of printers.ini (see printer_settings.h).
//
// DocumentPropertiesA keeps the Win32 return rules: mode 0 gives the size of the driver's full
// settings (public DEVMODEA plus private bytes); any other mode gives IDOK on success and a
// negative value on failure (a handle that is not an open printer, DM_OUT_BUFFER without an
// output buffer, DM_IN_BUFFER without a usable input buffer). No property sheet is ever
// shown: DM_IN_PROMPT is accepted as if the user pressed OK without a change. The printer's
// own settings are those of printers.ini when it was opened; DM_IN_BUFFER merges into a copy
// of them and hands the result out, so a merge never changes the printer.
#ifndef MAKECOVER_PLATFORM_POSIX_WINSPOOL_PRINTERS_H_
#define MAKECOVER_PLATFORM_POSIX_WINSPOOL_PRINTERS_H_

#include "platform/platform.h"
#include "platform/posix/base/kernel_object.h"
#include "platform/posix/winspool/printer_settings.h"

namespace plat::posix {

// The object behind a printer handle.
class PrinterObject : public KernelObject {
 public:
  explicit PrinterObject(PrinterInfo info) : info_(std::move(info)) {}
  const PrinterInfo& info() const { return info_; }

 private:
  PrinterInfo info_;
};

BOOL OpenPrinterA(LPCSTR printer_name, HANDLE* printer, void* defaults);
BOOL ClosePrinter(HANDLE printer);
LONG DocumentPropertiesA(HWND window, HANDLE printer, LPCSTR device_name, DEVMODEA* out,
                         const DEVMODEA* in, DWORD mode);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_WINSPOOL_PRINTERS_H_
