// The TIFF fax formats, one directory per page, bilevel, PHOTOMETRIC_MINISWHITE, bits filled
// from the most significant one, the whole page in one strip.
//
// tiff-g4: CCITT Group 4 at the drawing resolution. A page drawn at 196 for 392 lines per inch
// has each row written twice and says so in its vertical resolution.
//
// tiff-g3: TIFF Class F, ready to be sent as it stands. Every page is 1728 pixels across at 204
// dpi and 98 or 196 lines per inch, Group 3 1-D (T.4 Modified Huffman, no options), with the
// Class F page tags, each page's directory before its data and the data ended with RTC
// (class_f_file.h). The page is drawn straight onto the fax raster: the surface's device scale
// and offset take the drawing's pixels to their place (class_f_layout.h), so text and rules are
// rasterised once, at the resolution sent.
//
// g3: one such page as raw G3 data (g3_page.h), as mgetty's tools and a fax modem take it.
#include "platform/posix/faxdrv/class_f_file.h"
#include "platform/posix/faxdrv/class_f_layout.h"
#include "platform/posix/faxdrv/g3_page.h"
#include "platform/posix/faxdrv/page_writer.h"
#include "platform/posix/faxdrv/tiff_fax_file.h"

namespace plat::posix {
namespace {

class TiffG4Writer : public PageWriter {
 public:
  TiffG4Writer(const PageGeometry& geometry, SafeOutputFile& file, InkPage& page)
      : geometry_(geometry), page_(page), tiff_(file) {}

  cairo_surface_t* BeginPage() override {
    if (!page_.made() && !page_.Make(geometry_.width, geometry_.height)) return nullptr;
    page_.Clear();
    return page_.surface();
  }

  bool EndPage() override {
    const int repeat = geometry_.row_repeat < 1 ? 1 : geometry_.row_repeat;
    FaxPageTags tags;
    tags.width = static_cast<std::uint32_t>(page_.width());
    tags.rows = static_cast<std::uint32_t>(page_.height()) * static_cast<std::uint32_t>(repeat);
    tags.x_resolution = static_cast<float>(geometry_.dpi_x);
    tags.y_resolution = static_cast<float>(geometry_.dpi_y * repeat);
    tags.compression = COMPRESSION_CCITTFAX4;
    return page_.made() && tiff_.WritePage(page_, tags, repeat);
  }

  bool Finish() override { return tiff_.Finish(); }

 private:
  PageGeometry geometry_;
  InkPage& page_;
  TiffFaxFile tiff_;
};

class TiffClassFWriter : public PageWriter {
 public:
  // `raw`: the page's G3 data alone, one page (the g3 format).
  TiffClassFWriter(const PageGeometry& geometry, SafeOutputFile& file, InkPage& page, bool raw)
      : layout_(LayOutClassF(geometry)), page_(page), file_out_(file), raw_(raw) {}

  bool TakesAnotherPage(int pages) const override { return !raw_ || pages == 0; }

  cairo_surface_t* BeginPage() override {
    if (!page_.made() && !page_.Make(kClassFWidth, layout_.rows)) return nullptr;
    cairo_surface_set_device_scale(page_.surface(), layout_.scale_x, layout_.scale_y);
    cairo_surface_set_device_offset(page_.surface(), layout_.offset_x, 0);
    page_.Clear();
    return page_.surface();
  }

  bool EndPage() override {
    ClassFPage page;
    page.width = kClassFWidth;
    page.rows = static_cast<std::uint32_t>(layout_.rows);
    page.x_resolution = kClassFXResolution;
    page.y_resolution = static_cast<std::uint32_t>(layout_.y_resolution);
    if (!page_.made() || !EncodeG3Page(page_, page.g3)) return false;
    if (raw_) return file_out_.Write(page.g3.data(), page.g3.size());
    file_.AddPage(std::move(page));
    return true;
  }

  bool Finish() override { return raw_ || file_.Finish(file_out_); }

 private:
  ClassFLayout layout_;
  InkPage& page_;
  SafeOutputFile& file_out_;
  bool raw_;
  ClassFFile file_;
};

}  // namespace

std::unique_ptr<PageWriter> MakeTiffG4Writer(const PageGeometry& geometry, SafeOutputFile& file,
                                             InkPage& page) {
  return std::make_unique<TiffG4Writer>(geometry, file, page);
}

std::unique_ptr<PageWriter> MakeTiffClassFWriter(const PageGeometry& geometry, SafeOutputFile& file,
                                                 InkPage& page) {
  return std::make_unique<TiffClassFWriter>(geometry, file, page, false);
}

std::unique_ptr<PageWriter> MakeG3Writer(const PageGeometry& geometry, SafeOutputFile& file,
                                         InkPage& page) {
  return std::make_unique<TiffClassFWriter>(geometry, file, page, true);
}

}  // namespace plat::posix
