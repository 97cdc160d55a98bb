// The pdf and ps formats: the job's one page as a PDF document, or as a PostScript document
// with its DSC comments (one %%Page), written by a cairo vector surface so that text stays text.
// The surface's device scale makes its unit the device pixel of the drawing resolution (72/dpi
// points). The media is the job's paper: exact in a PDF, in whole points in PostScript (its
// page size and DSC comments take whole points; cairo would round a fraction up).
//
// The page is drawn on a recording surface of the page's pixels and played onto the document at
// EndPage. cairo writes a page out when it is shown, when its surface is finished and when a
// surface still holding a page is destroyed, and its PostScript writer crashes on a failed
// allocation: the document is made only when a page is to be written and there is memory to
// spare (memory_headroom.h); a page that fails before that is dropped with its recording, and
// nothing is written.
//
// cairo hands out its document a few bytes at a time (a PostScript page in some twenty thousand
// pieces): they are gathered in a buffer of 64 KiB that goes to the job file when it is full,
// when the page ends and when the document is finished, so a write that fails (a full disk, the
// file-size limit) still fails the page or the job, and a job is never committed short.
//
// The document keeps what it was given as a snapshot of the page's recording, and the recording
// what was painted on it as snapshots of its images. cairo copies a surface for its snapshots
// when the surface is destroyed first, and crashes when such a copy fails for lack of memory. So
// the played page lives until the document is gone (gdi32 keeps a page's images with the
// recording, see stretch_blt.cpp), and the writer holds a reserve of memory from the first page
// on that it gives back just before it destroys them, for the small copies cairo still makes as
// each snapshot is let go.
//
// cairo clips a PostScript page to the bounding box of what it thinks was drawn, and its box
// for text can sit above the descenders of the lowest line. The page is cleared to paper with a
// white paint of the whole page, which makes the box, and so the clip, the whole page.
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/posix/base/memory_headroom.h"
#include "platform/posix/faxdrv/cairo_handle.h"
#include "platform/posix/faxdrv/page_writer.h"

namespace plat::posix {
namespace {

// cairo hands its document out a few bytes at a time: they are gathered here and reach the job
// file a buffer at a time. A failed write fails the write that filled the buffer, or Flush().
class BufferedOutput {
 public:
  static constexpr std::size_t kSize = 64 * 1024;

  explicit BufferedOutput(SafeOutputFile& file) : file_(file) {}

  bool Write(const unsigned char* data, std::size_t length) {
    if (buffer_.size() + length > kSize && !Flush()) return false;
    if (length >= kSize || !Reserved()) return file_.Write(data, length);
    buffer_.insert(buffer_.end(), data, data + length);
    return true;
  }

  // Writes what is gathered: false when that write fails.
  bool Flush() {
    const bool ok = buffer_.empty() || file_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
  }

  // Whether the buffer has its room; without the memory for it, the bytes go straight on.
  bool Reserved() {
    if (buffer_.capacity() >= kSize) return true;
    try {
      buffer_.reserve(kSize);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  static cairo_status_t Take(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<BufferedOutput*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                      : CAIRO_STATUS_WRITE_ERROR;
  }

 private:
  SafeOutputFile& file_;
  std::vector<unsigned char> buffer_;
};

double PointsPerPixel(int dpi) { return dpi > 0 ? 72.0 / dpi : 1.0; }

// The media's size in points: the paper's, else the drawn page's.
double MediaPoints(double paper_pt, int pixels, int dpi, bool whole_points) {
  const double points = paper_pt > 0 ? paper_pt : pixels * PointsPerPixel(dpi);
  return whole_points ? std::max(1.0, std::round(points)) : points;
}

// Paints the whole of a new page white.
bool ClearToPaper(cairo_surface_t* surface) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  return ok;
}

// Paints `page` onto `document` where it was drawn.
bool PlayPage(cairo_surface_t* page, cairo_surface_t* document) {
  cairo_t* cr = cairo_create(document);
  cairo_set_source_surface(cr, page, 0, 0);
  cairo_paint(cr);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  return ok;
}

// What the release of the surfaces needs at most, with room to spare.
constexpr std::size_t kTeardownReserve = 1u << 20;

class VectorWriter : public PageWriter {
 public:
  VectorWriter(const PageGeometry& geometry, SafeOutputFile& file, bool postscript)
      : geometry_(geometry), output_(file), postscript_(postscript) {}

  // The document first, then the pages it was given, then their images; with the reserve given
  // back first.
  ~VectorWriter() override { Release(); }

  // A print job is one page.
  bool TakesAnotherPage(int pages) const override { return pages == 0; }

  cairo_surface_t* BeginPage() override {
    if (reserve_ == nullptr) {
      reserve_.reset(new (std::nothrow) char[kTeardownReserve]);
      if (reserve_ == nullptr) return nullptr;
    }
    const cairo_rectangle_t extents{0, 0, static_cast<double>(geometry_.width),
                                    static_cast<double>(geometry_.height)};
    page_ = KeepIfMade(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    return page_.get();
  }

  // A page that fails here is not written and stays until the writer goes, like one written.
  bool EndPage() override {
    if (page_ == nullptr) return false;
    played_ = std::move(page_);
    if (!HasMemoryHeadroom()) return false;
    if (document_ == nullptr && !MakeDocument()) return false;
    if (postscript_ && !ClearToPaper(document_.get())) return false;
    if (!PlayPage(played_.get(), document_.get())) return false;
    cairo_surface_show_page(document_.get());
    // What cairo gave of the page is in the job file when the page ends.
    return cairo_surface_status(document_.get()) == CAIRO_STATUS_SUCCESS && output_.Flush();
  }

  // Writes the rest of the document: true only when all of it was written.
  bool Finish() override {
    if (document_ == nullptr) return true;  // a job without pages leaves an empty file
    cairo_surface_finish(document_.get());
    const bool ok = cairo_surface_status(document_.get()) == CAIRO_STATUS_SUCCESS;
    Release();
    return output_.Flush() && ok;
  }

 private:
  void Release() {
    reserve_.reset();
    document_.reset();
    played_.reset();
    page_.reset();
  }

  bool MakeDocument() {
    const double width =
        MediaPoints(geometry_.paper_width_pt, geometry_.width, geometry_.dpi_x, postscript_);
    const double height =
        MediaPoints(geometry_.paper_height_pt, geometry_.height, geometry_.dpi_y, postscript_);
    if (postscript_) {
      document_ = KeepIfMade(
          cairo_ps_surface_create_for_stream(BufferedOutput::Take, &output_, width, height));
      if (document_ != nullptr) cairo_ps_surface_set_eps(document_.get(), false);
    } else {
      document_ = KeepIfMade(
          cairo_pdf_surface_create_for_stream(BufferedOutput::Take, &output_, width, height));
      if (document_ != nullptr) {
        cairo_pdf_surface_set_metadata(document_.get(), CAIRO_PDF_METADATA_CREATOR, "makecover");
      }
    }
    if (document_ == nullptr) return false;
    cairo_surface_set_device_scale(document_.get(), PointsPerPixel(geometry_.dpi_x),
                                   PointsPerPixel(geometry_.dpi_y));
    return true;
  }

  PageGeometry geometry_;
  BufferedOutput output_;
  bool postscript_;
  std::unique_ptr<char[]> reserve_;  // given back before the surfaces are released
  SurfaceHandle page_;               // the open page's recording
  SurfaceHandle played_;             // the page's recording once it is ended
  SurfaceHandle document_;           // made when the first page is written
};

}  // namespace

std::unique_ptr<PageWriter> MakeVectorWriter(const PageGeometry& geometry, SafeOutputFile& file,
                                             bool postscript) {
  return std::make_unique<VectorWriter>(geometry, file, postscript);
}

}  // namespace plat::posix

// cairo's PostScript writer keeps a page's body in a tmpfile() until the page is written, and
// glibc makes that file in /tmp whatever TMPDIR says: with the receiver's data in it, and no
// PostScript page at all where /tmp cannot be written. The program keeps it in memory instead,
// as the emulated spooler keeps its jobs: an anonymous memory file, gone when it is closed.
extern "C" FILE* tmpfile(void) {
  const int fd = ::memfd_create("makecover page body", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "w+");
  if (file == nullptr) ::close(fd);
  return file;
}
