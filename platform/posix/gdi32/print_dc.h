// Printer device contexts of the emulated spooler: CreateDCA("WINSPOOL", printer, ...) and
// the print-job calls on them.
//
// A DC's drawing calls go to its drawing device (drawing_device.h), which draws on the open page;
// for a job whose writer keeps records (the records format) a recording device stands in front of
// it for the length of the job (recording_device.h), and hears of the job's document and pages.
//
// A DC's page follows its settings (the printer's, merged with the DEVMODEA handed to
// CreateDCA): it is drawn at the drawing resolution (the asked one, 392 drawn at 196) in both
// directions, width and height are paper × resolution / 254 pixels, swapped for landscape.
// StartDocA takes lpszOutput (the job file), or no output to print to the printer's port (a
// printer without one refuses such a job), and returns a positive job id; StartPage opens the
// next page on the surface the format's writer keeps for it (page_writer.h), cleared to paper,
// EndPage hands it back to be written, EndDoc completes the job file and renames it onto
// lpszOutput (copies it to the port). A page that could not be begun, or whose cairo context or
// surface is in an error state at EndPage (an allocation failed while it was drawn), fails its job:
// EndPage and EndDoc return SP_ERROR and no file appears under lpszOutput. A call out of order
// returns SP_ERROR and changes nothing; DeleteDC in the middle of a job drops it, leaving no file.
// DeleteDC deletes memory device contexts (memory_dc.h) too.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_PRINT_DC_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_PRINT_DC_H_

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/posix/base/kernel_object.h"
#include "platform/posix/base/safe_output.h"
#include "platform/posix/faxdrv/page_writer.h"
#include "platform/posix/gdi32/device_context.h"
#include "platform/posix/gdi32/drawing_device.h"
#include "platform/posix/gdi32/recording_device.h"
#include "platform/posix/winspool/printer_settings.h"

namespace plat::posix {

class PrintDc : public DeviceContext {
 public:
  PrintDc(PrinterInfo printer, PageSettings settings);
  ~PrintDc() override;
  PrintDc(const PrintDc&) = delete;
  PrintDc& operator=(const PrintDc&) = delete;

  const PrinterInfo& printer() const { return printer_; }
  const PageSettings& settings() const { return settings_; }
  const PageGeometry& geometry() const { return geometry_; }
  // Pages are written in black and white: drawing should not antialias.
  bool bilevel() const { return IsBilevel(printer_); }
  bool in_document() const { return file_ != nullptr; }
  bool in_page() const { return cairo_ != nullptr; }

  // The open page, drawn in device pixels; null outside StartPage..EndPage. On a bilevel page
  // the surface is an ink page (CAIRO_FORMAT_A1): whatever drawing covers is ink, in any
  // colour, so paper (white) is drawn with CAIRO_OPERATOR_CLEAR. The surface may carry a
  // device scale (tiff-g3 pages, pdf, ps): draw in device pixels all the same.
  cairo_t* cairo() const { return cairo_; }
  cairo_surface_t* surface() const { return surface_; }

  // Whether the open job records its calls (its writer keeps records).
  bool KeepsRecords() const { return recorder_ != nullptr; }

  // Drawing goes to the open page (not antialiased when bilevel()), through the job's recording
  // device when it has one; none between pages.
  GraphicsDevice* Device() override;
  DrawSurface Surface() override;
  double TextStretch() const override { return text_stretch_; }

  // A drawing call on the open job failed part-way (an exception caught at the seam): the job
  // is not published.
  void FailJob();

  int GetDeviceCaps(int index) const;
  int StartDoc(const DOCINFOA* doc_info);
  int StartPage();
  int EndPage();
  int EndDoc();

 private:
  // The front of the job's devices: the recording device, else the drawing device.
  GraphicsDevice& JobDevice();
  void ClosePage();
  void DropJob();
  // Whether the open page's context and surface are free of errors.
  bool DrawnWhole() const;

  PrinterInfo printer_;
  PageSettings settings_;
  PageGeometry geometry_;
  double text_stretch_ = 1;
  PageSurfaces surfaces_;  // drawn on by the jobs' writers, kept from one job to the next
  std::unique_ptr<SafeOutputFile> file_;
  std::unique_ptr<PageWriter> writer_;
  DrawingDevice drawing_{*this};
  std::unique_ptr<RecordingDevice> recorder_;  // a records job's, on the records of `writer_`
  bool job_failed_ = false;
  int pages_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
};

// The print DC behind `dc`, or null when `dc` is not a live one.
PrintDc* PrintDcFromHandle(HDC dc);

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init_data);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
int StartDocA(HDC dc, const DOCINFOA* doc_info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_PRINT_DC_H_
