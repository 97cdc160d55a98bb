#include "platform/posix/gdi32/print_dc.h"

#include <atomic>
#include <cstring>
#include <optional>

#include "base/fax_resolution.h"
#include "platform/posix/base/ascii_case.h"
#include "platform/posix/base/host_path.h"
#include "platform/posix/base/last_error.h"

namespace plat::posix {
namespace {

bool IsSpoolerDriver(LPCSTR driver) {
  return driver != nullptr && EqualsIgnoringCase(driver, "WINSPOOL");
}

int NextJobId() {
  static std::atomic<int> last_job{0};
  return ++last_job;
}

}  // namespace

PrintDc::PrintDc(PrinterInfo printer, PageSettings settings)
    : DeviceContext(false), printer_(std::move(printer)), settings_(settings) {
  geometry_.width = PageWidthPixels(settings_);
  geometry_.height = PageHeightPixels(settings_);
  geometry_.dpi_x = DrawingResolution(settings_);
  geometry_.dpi_y = DrawingResolution(settings_);
  geometry_.row_repeat = base::FaxRowRepeat(settings_.y_resolution);
  const bool portrait = settings_.orientation == DMORIENT_PORTRAIT;
  constexpr double kPointsPerTenthMm = 72.0 / 254.0;
  geometry_.paper_width_pt =
      (portrait ? settings_.paper_width : settings_.paper_length) * kPointsPerTenthMm;
  geometry_.paper_height_pt =
      (portrait ? settings_.paper_length : settings_.paper_width) * kPointsPerTenthMm;
  text_stretch_ = DeviceScaleAcross(printer_, geometry_);
}

PrintDc::~PrintDc() { DropJob(); }

GraphicsDevice& PrintDc::JobDevice() {
  if (recorder_ != nullptr) return *recorder_;
  return drawing_;
}

GraphicsDevice* PrintDc::Device() { return in_page() ? &JobDevice() : nullptr; }

DrawSurface PrintDc::Surface() {
  DrawSurface surface;
  surface.cr = cairo_;
  surface.bilevel = bilevel();
  return surface;
}

int PrintDc::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZRES:
    case PHYSICALWIDTH:
      return geometry_.width;
    case VERTRES:
    case PHYSICALHEIGHT:
      return geometry_.height;
    case LOGPIXELSX:
      return geometry_.dpi_x;
    case LOGPIXELSY:
      return geometry_.dpi_y;
    default:
      return 0;
  }
}

int PrintDc::StartDoc(const DOCINFOA* doc_info) {
  // No output file names the printer's port, which only a printer with a port has.
  const bool to_port = doc_info != nullptr && doc_info->lpszOutput == nullptr;
  if (in_document() || doc_info == nullptr || (to_port && printer_.port < 0) ||
      (!to_port && doc_info->lpszOutput[0] == '\0')) {
    SetError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  std::unique_ptr<SafeOutputFile> file;
  if (to_port) {
    file = SafeOutputFile::ForPort(printer_.port);
  } else {
    const HostPath output = MapHostPath(doc_info->lpszOutput, PathUse::kCreate);
    if (!output.ok()) {
      SetError(output.error);
      return SP_ERROR;
    }
    // A spooler flushes its job files lazily as well: no flush to the disk for each page.
    file = SafeOutputFile::Create(output.path, SafeOutputFile::Options{.flush = false});
  }
  if (file == nullptr) return SP_ERROR;
  std::unique_ptr<PageWriter> writer = MakePageWriter(printer_, geometry_, *file, surfaces_);
  if (writer == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  file_ = std::move(file);
  writer_ = std::move(writer);
  // The format chose the writer; a writer that keeps records puts a recording device in front.
  if (JobRecords* records = writer_->Records()) {
    recorder_ = std::make_unique<RecordingDevice>(*records, drawing_);
  }
  job_failed_ = false;
  pages_ = 0;
  JobDevice().StartDoc(doc_info->lpszDocName != nullptr ? doc_info->lpszDocName : "",
                       doc_info->lpszOutput);
  return NextJobId();
}

int PrintDc::StartPage() {
  if (!in_document() || in_page() || !writer_->TakesAnotherPage(pages_)) {
    SetError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  // A page that cannot be begun fails its job: the job file is never published.
  cairo_surface_t* surface = writer_->BeginPage();
  if (surface == nullptr) {
    job_failed_ = true;
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return SP_ERROR;
  }
  cairo_t* cr = cairo_create(surface);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    job_failed_ = true;
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return SP_ERROR;
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  if (bilevel()) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* font_options = cairo_font_options_create();
    cairo_font_options_set_antialias(font_options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(font_options, CAIRO_HINT_STYLE_FULL);
    cairo_set_font_options(cr, font_options);
    cairo_font_options_destroy(font_options);
  }
  surface_ = surface;
  cairo_ = cr;
  JobDevice().StartPage(geometry_);
  return 1;
}

int PrintDc::EndPage() {
  if (!in_page()) {
    SetError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  JobDevice().EndPage();
  // A context or surface that cairo put into an error state (no memory, mostly) drew only part
  // of the page, or nothing: such a page is not written, and its job fails.
  if (!DrawnWhole()) job_failed_ = true;
  ClosePage();  // the writer reads the page once nothing draws on it
  if (!job_failed_ && !writer_->EndPage()) job_failed_ = true;
  ++pages_;
  return job_failed_ ? SP_ERROR : 1;
}

bool PrintDc::DrawnWhole() const {
  return cairo_status(cairo_) == CAIRO_STATUS_SUCCESS &&
         cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

void PrintDc::FailJob() {
  if (in_document()) job_failed_ = true;
}

int PrintDc::EndDoc() {
  if (!in_document()) {
    SetError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  if (in_page()) EndPage();  // a page still open ends with its job
  JobDevice().EndDoc();
  bool ok = !job_failed_ && writer_->Finish();
  recorder_.reset();
  writer_.reset();
  // A failed job (out of memory, as likely as not) gives its page's memory back: what the caller
  // does next (clearing the published name) gets the room it had before the job.
  if (!ok) surfaces_ = PageSurfaces{};
  if (!ok) file_->Fail();
  ok = file_->Commit() && ok;
  file_.reset();
  return ok ? 1 : SP_ERROR;
}

void PrintDc::ClosePage() {
  if (cairo_ != nullptr) cairo_destroy(cairo_);
  cairo_ = nullptr;
  surface_ = nullptr;  // the writer's
}

void PrintDc::DropJob() {
  ClosePage();
  recorder_.reset();
  writer_.reset();
  surfaces_ = PageSurfaces{};
  file_.reset();  // an uncommitted job file is removed
}

PrintDc* PrintDcFromHandle(HDC dc) { return ObjectAs<PrintDc>(reinterpret_cast<HANDLE>(dc)); }

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR /*output*/, const DEVMODEA* init_data) {
  if (!IsSpoolerDriver(driver) || device == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::optional<PrinterInfo> printer = FindPrinter(device);
  if (!printer) {
    SetError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  if (printer->format == PageFormat::kUnknown) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  PageSettings settings = printer->defaults;
  if (init_data != nullptr && !MergeSettings(*printer, *init_data, settings)) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE handle = AddObject(std::make_unique<PrintDc>(std::move(*printer), settings));
  return reinterpret_cast<HDC>(handle);
}

BOOL DeleteDC(HDC dc) {
  HANDLE handle = reinterpret_cast<HANDLE>(dc);
  if (ObjectAs<DeviceContext>(handle) == nullptr || !CloseObject(handle)) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

namespace {
template <class Call>
int OnPrintDc(HDC dc, Call call) {
  PrintDc* print_dc = PrintDcFromHandle(dc);
  if (print_dc == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  return call(*print_dc);
}
}  // namespace

int GetDeviceCaps(HDC dc, int index) {
  const PrintDc* print_dc = PrintDcFromHandle(dc);
  return print_dc != nullptr ? print_dc->GetDeviceCaps(index) : 0;
}
int StartDocA(HDC dc, const DOCINFOA* doc_info) {
  return OnPrintDc(dc, [&](PrintDc& d) { return d.StartDoc(doc_info); });
}
int StartPage(HDC dc) {
  return OnPrintDc(dc, [](PrintDc& d) { return d.StartPage(); });
}
int EndPage(HDC dc) {
  return OnPrintDc(dc, [](PrintDc& d) { return d.EndPage(); });
}
int EndDoc(HDC dc) {
  return OnPrintDc(dc, [](PrintDc& d) { return d.EndDoc(); });
}

}  // namespace plat::posix
