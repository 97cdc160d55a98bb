// The png format: the job's one page, 1-bit greyscale drawn on an ink page, or RGB drawn on an
// RGB24 page for a printer that offers colour.
#include "platform/posix/faxdrv/page_writer.h"
#include "platform/posix/faxdrv/png_file.h"

namespace plat::posix {
namespace {

class InkRows : public PngRowSource {
 public:
  explicit InkRows(InkPage& page) : page_(page) {}
  const unsigned char* Row(int y) override { return page_.FaxRow(y); }

 private:
  InkPage& page_;
};

class RgbRows : public PngRowSource {
 public:
  explicit RgbRows(cairo_surface_t* surface)
      : data_(cairo_image_surface_get_data(surface)),
        stride_(cairo_image_surface_get_stride(surface)) {}
  const unsigned char* Row(int y) override {
    return data_ + static_cast<std::ptrdiff_t>(y) * stride_;
  }

 private:
  const unsigned char* data_;
  int stride_;
};

class PngWriter : public PageWriter {
 public:
  PngWriter(const PageGeometry& geometry, SafeOutputFile& file, bool colour, PageSurfaces& surfaces)
      : file_(file),
        shape_{geometry.width, geometry.height, geometry.dpi_x, geometry.dpi_y, colour},
        ink_(surfaces.ink),
        rgb_(surfaces.rgb) {}

  // A PNG file holds one image.
  bool TakesAnotherPage(int pages) const override { return pages == 0; }

  cairo_surface_t* BeginPage() override {
    if (shape_.colour) {
      if (!rgb_.made() && !rgb_.Make(shape_.width, shape_.height)) return nullptr;
      rgb_.Clear();
      return rgb_.surface();
    }
    if (!ink_.made() && !ink_.Make(shape_.width, shape_.height)) return nullptr;
    ink_.Clear();
    return ink_.surface();
  }

  bool EndPage() override {
    if (shape_.colour) {
      if (!rgb_.made()) return false;
      cairo_surface_flush(rgb_.surface());
      RgbRows rows(rgb_.surface());
      return WritePngImage(file_, shape_, rows);
    }
    if (!ink_.made()) return false;
    cairo_surface_flush(ink_.surface());
    InkRows rows(ink_);
    return WritePngImage(file_, shape_, rows);
  }

  bool Finish() override { return true; }

 private:
  SafeOutputFile& file_;
  PngImageShape shape_;
  InkPage& ink_;
  RgbPage& rgb_;
};

}  // namespace

std::unique_ptr<PageWriter> MakePngWriter(const PageGeometry& geometry, SafeOutputFile& file,
                                          bool colour, PageSurfaces& surfaces) {
  return std::make_unique<PngWriter>(geometry, file, colour, surfaces);
}

}  // namespace plat::posix
