// Writers of the emulated driver's job files, one per page format. A writer is made for one
// job and draws on the image surfaces of its device context's PageSurfaces, made by the first job
// that needs one and kept for the later jobs (all jobs of a device context have its page size):
// BeginPage hands out the next page, cleared to paper and drawn in device pixels of the job's
// PageGeometry; EndPage writes what was drawn on
// it. The records format's writer also keeps the job's records (JobRecords). Finish()
// completes the file's contents; the SafeOutputFile it writes to is committed by the caller.
//
// The surfaces: bilevel formats (tiff-g4, tiff-g3, g3, png of a printer without colour) draw on an
// ink page (ink_page.h: CAIRO_FORMAT_A1, coverage is ink); colour png and records on an RGB24
// image; pdf and ps on a cairo PDF or PostScript surface whose unit is the device pixel.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_PAGE_WRITER_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_PAGE_WRITER_H_

#include <cairo.h>

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "platform/posix/base/safe_output.h"
#include "platform/posix/faxdrv/ink_page.h"
#include "platform/posix/faxdrv/rgb_page.h"
#include "platform/posix/winspool/printer_settings.h"

namespace plat::posix {

struct PageGeometry {
  int width = 0;  // pixels of the drawn page
  int height = 0;
  int dpi_x = 0;  // drawing resolution
  int dpi_y = 0;
  int row_repeat = 1;  // each drawn row is written this many times (2 at 392 lines per inch)
  // The job's paper in points, as the page lies (0: the drawn page's size): the media of the
  // pdf and ps pages.
  double paper_width_pt = 0;
  double paper_height_pt = 0;
};

// The image surfaces of a device context's jobs (a vector job draws on a surface of its own).
struct PageSurfaces {
  InkPage ink;
  RgbPage rgb;
};

// The records of a job, one for each call of its device context (the records format).
class JobRecords {
 public:
  virtual ~JobRecords() = default;
  // Writes one record, after the ones before it.
  virtual void Add(const nlohmann::json& record) = 0;
  // A record that could not be built. A job that lost one, or one whose record could not be
  // written, is not whole: its writer's EndPage and Finish fail.
  virtual void Lose() = 0;
};

class PageWriter {
 public:
  virtual ~PageWriter() = default;
  // Whether a job that already holds `pages` pages can take one more.
  virtual bool TakesAnotherPage(int /*pages*/) const { return true; }
  // The job's records, for a writer that keeps them (the records format's alone does); it stays
  // the writer's. A device context records its calls only then.
  virtual JobRecords* Records() { return nullptr; }
  // The next page's surface, cleared; it stays the writer's. Null when it cannot be made.
  virtual cairo_surface_t* BeginPage() = 0;
  // Writes the page drawn on the surface BeginPage gave (no cairo context may still draw on it).
  virtual bool EndPage() = 0;
  virtual bool Finish() = 0;
};

// Whether `printer` writes its pages in black and white only (drawing should not antialias).
bool IsBilevel(const PrinterInfo& printer);

// The pixels across of the page file per drawn pixel: the Class F mapping's (tiff-g3, g3), else 1.
double DeviceScaleAcross(const PrinterInfo& printer, const PageGeometry& geometry);

// The writer for `printer`'s format (null for an unknown format). `file` and `surfaces` outlive
// the writer; every writer given `surfaces` is for the same `printer` and `geometry`.
std::unique_ptr<PageWriter> MakePageWriter(const PrinterInfo& printer, const PageGeometry& geometry,
                                           SafeOutputFile& file, PageSurfaces& surfaces);

std::unique_ptr<PageWriter> MakeRecordsWriter(const PageGeometry& geometry, SafeOutputFile& file,
                                              RgbPage& page);
// 1-bit greyscale, or RGB when `colour`.
std::unique_ptr<PageWriter> MakePngWriter(const PageGeometry& geometry, SafeOutputFile& file,
                                          bool colour, PageSurfaces& surfaces);
// CCITT Group 4 at the drawing resolution.
std::unique_ptr<PageWriter> MakeTiffG4Writer(const PageGeometry& geometry, SafeOutputFile& file,
                                             InkPage& page);
// TIFF Class F: Group 3 1-D, laid out by class_f_layout.h.
std::unique_ptr<PageWriter> MakeTiffClassFWriter(const PageGeometry& geometry, SafeOutputFile& file,
                                                 InkPage& page);
// One Class F page's G3 data alone (raw G3 ending with RTC); a job takes one page.
std::unique_ptr<PageWriter> MakeG3Writer(const PageGeometry& geometry, SafeOutputFile& file,
                                         InkPage& page);
// One page as a PDF document, or as a PostScript document (`postscript`).
std::unique_ptr<PageWriter> MakeVectorWriter(const PageGeometry& geometry, SafeOutputFile& file,
                                             bool postscript);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_PAGE_WRITER_H_
