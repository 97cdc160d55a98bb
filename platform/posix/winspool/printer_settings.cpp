#include "platform/posix/winspool/printer_settings.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/fax_resolution.h"
#include "base/paper_sizes.h"
#include "platform/posix/base/ascii_case.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/kernel32/profile_reader.h"

namespace plat::posix {
namespace {

// The papers the driver offers by code.
constexpr std::array<short, 3> kOfferedPapers = {DMPAPER_A4, DMPAPER_LETTER, DMPAPER_LEGAL};

const base::StandardPaper* OfferedPaper(short code) {
  for (short offered : kOfferedPapers) {
    if (offered == code) return base::FindStandardPaper(code);
  }
  return nullptr;
}

bool UsableDimension(short tenths_mm) { return UsablePaperDimension(tenths_mm); }

constexpr std::array<short, 4> kResolutions = {98, 196, 200, 392};

short NearestResolution(short asked) {
  short best = kResolutions[0];
  for (short candidate : kResolutions) {
    if (std::abs(asked - candidate) < std::abs(asked - best)) best = candidate;
  }
  return best;
}

void MergePaper(const DEVMODEA& in, PageSettings& settings) {
  const bool names_code = (in.dmFields & DM_PAPERSIZE) != 0;
  const bool have_width = (in.dmFields & DM_PAPERWIDTH) != 0 && UsableDimension(in.dmPaperWidth);
  const bool have_length = (in.dmFields & DM_PAPERLENGTH) != 0 && UsableDimension(in.dmPaperLength);
  if (!names_code && !have_width && !have_length) return;

  const short code = names_code ? in.dmPaperSize : settings.paper_size;
  const base::StandardPaper* standard = OfferedPaper(code);
  short width = settings.paper_width;
  short length = settings.paper_length;
  if (standard != nullptr) {
    width = standard->width;
    length = standard->length;
  } else if (!(have_width && have_length) &&
             !(code == DMPAPER_USER && (have_width || have_length))) {
    return;  // a size the driver does not know, and no dimensions to make it from
  }
  if (have_width) width = in.dmPaperWidth;
  if (have_length) length = in.dmPaperLength;

  settings.paper_width = width;
  settings.paper_length = length;
  settings.paper_size =
      (standard != nullptr && width == standard->width && length == standard->length)
          ? code
          : DMPAPER_USER;
}

}  // namespace

PageFormat ParsePageFormat(std::string_view text) {
  if (text.empty() || EqualsIgnoringCase(text, "tiff-g4")) return PageFormat::kTiffG4;
  if (EqualsIgnoringCase(text, "tiff-g3")) return PageFormat::kTiffG3;
  if (EqualsIgnoringCase(text, "g3")) return PageFormat::kG3;
  if (EqualsIgnoringCase(text, "png")) return PageFormat::kPng;
  if (EqualsIgnoringCase(text, "pdf")) return PageFormat::kPdf;
  if (EqualsIgnoringCase(text, "ps")) return PageFormat::kPs;
  if (EqualsIgnoringCase(text, "records")) return PageFormat::kRecords;
  return PageFormat::kUnknown;
}

std::optional<PrinterInfo> FindPrinter(std::string_view name) {
  const Machine& machine = CurrentMachine();
  const std::shared_ptr<const Profile>& profile = machine.printers;
  if (!profile) return std::nullopt;
  std::optional<std::string> section = profile->SectionName(name);
  if (!section) return std::nullopt;
  PrinterInfo printer;
  printer.name = std::move(*section);

  printer.format = ParsePageFormat(profile->Get(printer.name, "Format").value_or(""));
  printer.offers_color = profile->GetInt(printer.name, "Color", 0) != 0;
  for (const PrinterPort& port : machine.ports) {
    if (EqualsIgnoringCase(port.printer, printer.name)) {
      printer.port = port.fd;
      break;
    }
  }

  // The file's values are merged like a caller's, so they pass the driver's checks.
  DEVMODEA from_file{};
  from_file.dmSize = sizeof(DEVMODEA);
  const auto take = [&](const char* key, DWORD field, short& target) {
    if (!profile->Get(printer.name, key)) return;
    target = static_cast<short>(profile->GetInt(printer.name, key, 0));
    from_file.dmFields |= field;
  };
  take("PaperSize", DM_PAPERSIZE, from_file.dmPaperSize);
  take("PaperWidth", DM_PAPERWIDTH, from_file.dmPaperWidth);
  take("PaperLength", DM_PAPERLENGTH, from_file.dmPaperLength);
  take("Orientation", DM_ORIENTATION, from_file.dmOrientation);
  take("YResolution", DM_YRESOLUTION, from_file.dmYResolution);
  MergeSettings(printer, from_file, printer.defaults);
  return printer;
}

bool MergeSettings(const PrinterInfo& printer, const DEVMODEA& in, PageSettings& settings) {
  // A caller may hand an older, shorter DEVMODEA: read only the bytes it says it has.
  if (in.dmSize < offsetof(DEVMODEA, dmFields) + sizeof(DWORD)) return false;
  DEVMODEA fields{};
  std::memcpy(&fields, &in, in.dmSize < sizeof(DEVMODEA) ? in.dmSize : sizeof(DEVMODEA));

  if ((fields.dmFields & DM_ORIENTATION) != 0) {
    settings.orientation =
        fields.dmOrientation == DMORIENT_PORTRAIT ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
  }
  MergePaper(fields, settings);
  if ((fields.dmFields & DM_YRESOLUTION) != 0) {
    settings.y_resolution = NearestResolution(fields.dmYResolution);
  }
  if ((fields.dmFields & DM_COLOR) != 0 && printer.offers_color &&
      (fields.dmColor == DMCOLOR_MONOCHROME || fields.dmColor == DMCOLOR_COLOR)) {
    settings.color = fields.dmColor;
  }
  return true;
}

void WriteDevMode(const PrinterInfo& printer, const PageSettings& settings, DEVMODEA* out) {
  std::memset(out, 0, static_cast<std::size_t>(DevModeBytes()));
  const std::size_t name_bytes =
      printer.name.size() < CCHDEVICENAME - 1 ? printer.name.size() : CCHDEVICENAME - 1;
  std::memcpy(out->dmDeviceName, printer.name.data(), name_bytes);
  out->dmSpecVersion = 0x0401;
  out->dmDriverVersion = 0x0100;
  out->dmSize = sizeof(DEVMODEA);
  out->dmDriverExtra = kDriverExtraBytes;
  out->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_YRESOLUTION |
                  DM_PRINTQUALITY;
  if (printer.offers_color) out->dmFields |= DM_COLOR;
  out->dmOrientation = settings.orientation;
  out->dmPaperSize = settings.paper_size;
  out->dmPaperLength = settings.paper_length;
  out->dmPaperWidth = settings.paper_width;
  out->dmCopies = 1;
  out->dmPrintQuality = static_cast<short>(DrawingResolution(settings));
  out->dmColor = settings.color;
  out->dmYResolution = settings.y_resolution;

  // Private bytes: a tag, a layout version, the page format and whether colour is offered.
  BYTE* extra = reinterpret_cast<BYTE*>(out) + sizeof(DEVMODEA);
  const BYTE tag[kDriverExtraBytes] = {'M',
                                       'C',
                                       'F',
                                       'X',
                                       1,
                                       static_cast<BYTE>(printer.format),
                                       static_cast<BYTE>(printer.offers_color ? 1 : 0),
                                       0};
  std::memcpy(extra, tag, sizeof(tag));
}

int DrawingResolution(const PageSettings& settings) {
  return base::FaxDrawingResolution(settings.y_resolution);
}

int PageWidthPixels(const PageSettings& settings) {
  const int across =
      settings.orientation == DMORIENT_PORTRAIT ? settings.paper_width : settings.paper_length;
  return across * DrawingResolution(settings) / 254;
}

int PageHeightPixels(const PageSettings& settings) {
  const int down =
      settings.orientation == DMORIENT_PORTRAIT ? settings.paper_length : settings.paper_width;
  return down * DrawingResolution(settings) / 254;
}

}  // namespace plat::posix
