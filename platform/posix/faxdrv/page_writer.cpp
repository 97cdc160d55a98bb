#include "platform/posix/faxdrv/page_writer.h"

namespace plat::posix {

bool IsBilevel(PageFormat format) {
  return format == PageFormat::kTiffG4 || format == PageFormat::kTiffG3;
}

std::unique_ptr<PageWriter> MakePageWriter(PageFormat format, SafeOutputFile& file) {
  switch (format) {
    case PageFormat::kTiffG4:
      return MakeTiffFaxWriter(file, true);
    case PageFormat::kTiffG3:
      return MakeTiffFaxWriter(file, false);
    case PageFormat::kPng:
      return MakePngWriter(file);
    case PageFormat::kRecords:
      return MakeRecordsWriter(file);
    case PageFormat::kUnknown:
      break;
  }
  return nullptr;
}

}  // namespace plat::posix
