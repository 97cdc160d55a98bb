// The emulated fax printers and the settings their driver keeps.
//
// Printers are the machine's (base/machine.h): for a root's machine, $MAKECOVER_ROOT/printers.ini,
// one section per printer (names compare without regard to ASCII case):
//
//   [Fax1]
//   Driver=VZ 5220DX (FAX) Driver   ; the driver's name as the spooler lists it; not read here
//   Format=tiff-g4        ; tiff-g4 (default), tiff-g3, g3 (raw G3), png, pdf, ps, records
//   PaperSize=9           ; DMPAPER_* code, default 9 (A4)
//   PaperWidth=2100       ; tenths of a millimetre, default from PaperSize
//   PaperLength=2970
//   Orientation=1         ; 1 portrait, 2 landscape
//   YResolution=196       ; dots per inch: 98, 196, 200 or 392
//   Color=0               ; 1: the driver offers DM_COLOR
//
// The driver accepts what a fax driver would (see MergeSettings); the file's own values go
// through the same checks, so a printer always starts from a valid page.
#ifndef MAKECOVER_PLATFORM_POSIX_WINSPOOL_PRINTER_SETTINGS_H_
#define MAKECOVER_PLATFORM_POSIX_WINSPOOL_PRINTER_SETTINGS_H_

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace plat::posix {

// The custom paper the driver takes: 10 mm to 600 mm a side, in tenths of a millimetre.
constexpr short kMinCustomPaper = 100;
constexpr short kMaxCustomPaper = 6000;
constexpr bool UsablePaperDimension(int tenths_mm) {
  return tenths_mm >= kMinCustomPaper && tenths_mm <= kMaxCustomPaper;
}

// The values are kept in the driver's private DEVMODEA bytes: a new format goes at the end.
enum class PageFormat { kTiffG4, kTiffG3, kPng, kRecords, kUnknown, kPdf, kPs, kG3 };

// Reads a Format value ("tiff-g4", ...; case-insensitive; empty gives tiff-g4).
PageFormat ParsePageFormat(std::string_view text);

// The number of private driver bytes that follow the public DEVMODEA.
constexpr WORD kDriverExtraBytes = 8;

// The page part of a printer's settings.
struct PageSettings {
  short orientation = DMORIENT_PORTRAIT;
  short paper_size = DMPAPER_A4;
  short paper_width = 2100;  // tenths of a millimetre, portrait sense
  short paper_length = 2970;
  short y_resolution = 196;  // as asked: 98, 196, 200 or 392
  short color = DMCOLOR_MONOCHROME;
};

struct PrinterInfo {
  std::string name;  // as spelt in printers.ini
  PageFormat format = PageFormat::kTiffG4;
  bool offers_color = false;
  PageSettings defaults;
  // The descriptor of the printer's port (machine.h), where a job that names no output file
  // goes; -1 when it has none (such a job cannot be started).
  int port = -1;
};

// The printer named `name` in printers.ini, or nullopt when it is not listed.
std::optional<PrinterInfo> FindPrinter(std::string_view name);

// Merges the fields of `in` that its dmFields names into `settings`, as the driver validates
// them: orientation 1 stays portrait and any other value is landscape; paper is A4, Letter or
// Legal by code, or a custom size (DMPAPER_USER, or any code together with a usable width and
// length, 10 mm to 600 mm each), a code that is neither leaves the paper unchanged; the
// resolution goes to the nearest of 98/196/200/392 (ties to the lower); colour is taken only
// when the printer offers it. Only the first in->dmSize bytes of `in` are read. False when
// `in` is too short to hold dmFields.
bool MergeSettings(const PrinterInfo& printer, const DEVMODEA& in, PageSettings& settings);

// Writes the full settings (public part and the private driver bytes) to `out`, which holds
// DevModeBytes() bytes.
void WriteDevMode(const PrinterInfo& printer, const PageSettings& settings, DEVMODEA* out);

// sizeof(DEVMODEA) + kDriverExtraBytes.
constexpr LONG DevModeBytes() { return static_cast<LONG>(sizeof(DEVMODEA) + kDriverExtraBytes); }

// The resolution a page is drawn at: the asked one, except 392 which is drawn at 196 and
// written with every row twice.
int DrawingResolution(const PageSettings& settings);

// Page size in device pixels at the drawing resolution, landscape swapped.
int PageWidthPixels(const PageSettings& settings);
int PageHeightPixels(const PageSettings& settings);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_WINSPOOL_PRINTER_SETTINGS_H_
