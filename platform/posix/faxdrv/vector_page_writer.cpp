// The pdf and ps formats: the job's one page as a PDF document, or as a PostScript document
// with its DSC comments (one %%Page), drawn on a cairo vector surface so that text stays text.
// The surface's device scale makes its unit the device pixel of the drawing resolution; the
// page's size in points is its size in pixels at that resolution.
#include <cairo-pdf.h>
#include <cairo-ps.h>

#include "platform/posix/faxdrv/cairo_handle.h"
#include "platform/posix/faxdrv/page_writer.h"

namespace plat::posix {
namespace {

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<SafeOutputFile*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

double Points(int pixels, int dpi) { return dpi > 0 ? pixels * 72.0 / dpi : pixels; }

class VectorWriter : public PageWriter {
 public:
  VectorWriter(const PageGeometry& geometry, SafeOutputFile& file, bool postscript)
      : geometry_(geometry), file_(file), postscript_(postscript) {}

  // A print job is one page.
  bool TakesAnotherPage(int pages) const override { return pages == 0; }

  cairo_surface_t* BeginPage() override {
    if (surface_ == nullptr && !Make()) return nullptr;
    return surface_.get();
  }

  bool EndPage() override {
    if (surface_ == nullptr) return false;
    cairo_surface_show_page(surface_.get());
    return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
  }

  // Writes the rest of the document: true only when all of it was written.
  bool Finish() override {
    if (surface_ == nullptr) return true;  // a job without pages leaves an empty file
    cairo_surface_finish(surface_.get());
    const bool ok = cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
    surface_.reset();
    return ok;
  }

 private:
  bool Make() {
    const double width = Points(geometry_.width, geometry_.dpi_x);
    const double height = Points(geometry_.height, geometry_.dpi_y);
    if (postscript_) {
      surface_ = KeepIfMade(cairo_ps_surface_create_for_stream(WriteToFile, &file_, width, height));
      if (surface_ != nullptr) cairo_ps_surface_set_eps(surface_.get(), false);
    } else {
      surface_ =
          KeepIfMade(cairo_pdf_surface_create_for_stream(WriteToFile, &file_, width, height));
      if (surface_ != nullptr) {
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "makecover");
      }
    }
    if (surface_ == nullptr) return false;
    cairo_surface_set_device_scale(surface_.get(), width / geometry_.width,
                                   height / geometry_.height);
    return true;
  }

  PageGeometry geometry_;
  SafeOutputFile& file_;
  bool postscript_;
  SurfaceHandle surface_;
};

}  // namespace

std::unique_ptr<PageWriter> MakeVectorWriter(const PageGeometry& geometry, SafeOutputFile& file,
                                             bool postscript) {
  return std::make_unique<VectorWriter>(geometry, file, postscript);
}

}  // namespace plat::posix
