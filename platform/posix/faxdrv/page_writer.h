// Writers of the emulated driver's job files, one per page format. A writer receives each
// finished page (an RGB24 cairo surface drawn at the page's drawing resolution) and, for the
// records format, every record of the job; Finish() completes the file's contents. The
// SafeOutputFile it writes to is committed by the caller.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_PAGE_WRITER_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_PAGE_WRITER_H_

#include <cairo.h>

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "platform/posix/faxdrv/safe_output.h"
#include "platform/posix/winspool/printer_settings.h"

namespace plat::posix {

struct PageGeometry {
  int width = 0;  // pixels of the drawn page
  int height = 0;
  int dpi_x = 0;  // drawing resolution
  int dpi_y = 0;
  int row_repeat = 1;  // each drawn row is written this many times (2 at 392 lines per inch)
};

class PageWriter {
 public:
  virtual ~PageWriter() = default;
  // Whether a job that already holds `pages` pages can take one more.
  virtual bool TakesAnotherPage(int /*pages*/) const { return true; }
  // One record of the job, in call order; only the records format keeps them.
  virtual bool Record(const nlohmann::json& /*record*/) { return true; }
  virtual bool WritePage(cairo_surface_t* page, const PageGeometry& geometry) = 0;
  virtual bool Finish() = 0;
};

// Whether pages of `format` are written in black and white only.
bool IsBilevel(PageFormat format);

// The writer for `format` (null for an unknown format). `file` outlives the writer.
std::unique_ptr<PageWriter> MakePageWriter(PageFormat format, SafeOutputFile& file);

std::unique_ptr<PageWriter> MakeRecordsWriter(SafeOutputFile& file);
std::unique_ptr<PageWriter> MakePngWriter(SafeOutputFile& file);
// CCITT Group 4 (`group4`) or Group 3 with 2-D coding.
std::unique_ptr<PageWriter> MakeTiffFaxWriter(SafeOutputFile& file, bool group4);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_PAGE_WRITER_H_
