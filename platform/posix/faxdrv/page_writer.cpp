#include "platform/posix/faxdrv/page_writer.h"

#include "platform/posix/faxdrv/class_f_layout.h"

namespace plat::posix {

bool IsBilevel(const PrinterInfo& printer) {
  switch (printer.format) {
    case PageFormat::kTiffG4:
    case PageFormat::kTiffG3:
    case PageFormat::kG3:
      return true;
    case PageFormat::kPng:
      return !printer.offers_color;
    default:
      return false;
  }
}

double DeviceScaleAcross(const PrinterInfo& printer, const PageGeometry& geometry) {
  const bool class_f = printer.format == PageFormat::kTiffG3 || printer.format == PageFormat::kG3;
  return class_f ? LayOutClassF(geometry).scale_x : 1.0;
}

std::unique_ptr<PageWriter> MakePageWriter(const PrinterInfo& printer, const PageGeometry& geometry,
                                           SafeOutputFile& file, PageSurfaces& surfaces) {
  switch (printer.format) {
    case PageFormat::kTiffG4:
      return MakeTiffG4Writer(geometry, file, surfaces.ink);
    case PageFormat::kTiffG3:
      return MakeTiffClassFWriter(geometry, file, surfaces.ink);
    case PageFormat::kG3:
      return MakeG3Writer(geometry, file, surfaces.ink);
    case PageFormat::kPng:
      return MakePngWriter(geometry, file, printer.offers_color, surfaces);
    case PageFormat::kPdf:
      return MakeVectorWriter(geometry, file, false);
    case PageFormat::kPs:
      return MakeVectorWriter(geometry, file, true);
    case PageFormat::kRecords:
      return MakeRecordsWriter(geometry, file, surfaces.rgb);
    case PageFormat::kUnknown:
      break;
  }
  return nullptr;
}

}  // namespace plat::posix
