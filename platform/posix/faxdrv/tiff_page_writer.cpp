// The fax formats: bilevel TIFF, one directory per page, CCITT Group 4 or Group 3 2-D,
// PHOTOMETRIC_MINISWHITE, bits filled from the most significant one, the whole page in one
// strip. A page drawn at 196 for 392 lines per inch has each row written twice and says so in
// its vertical resolution.
#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/posix/faxdrv/page_writer.h"

namespace plat::posix {
namespace {

// libtiff's messages are not shown (the program writes no log). An error marks the writer's
// file bad: libtiff reports some failed writes (of buffered strip data, of a directory while it
// closes) only through its error handler.
int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }
int NoteError(TIFF*, void* failed, const char*, const char*, va_list) {
  *static_cast<bool*>(failed) = true;
  return 1;
}

// RGB24 pixel to ink: darker than mid grey is black.
bool IsInk(std::uint32_t pixel) {
  const std::uint32_t r = (pixel >> 16) & 0xFF;
  const std::uint32_t g = (pixel >> 8) & 0xFF;
  const std::uint32_t b = pixel & 0xFF;
  return 299 * r + 587 * g + 114 * b < 128 * 1000;
}

class TiffFaxWriter : public PageWriter {
 public:
  TiffFaxWriter(SafeOutputFile& file, bool group4) : file_(file), group4_(group4) {}
  ~TiffFaxWriter() override {
    if (tiff_ != nullptr) TIFFClose(tiff_);
  }

  bool WritePage(cairo_surface_t* page, const PageGeometry& geometry) override {
    if (!WriteOnePage(page, geometry)) failed_ = true;
    return !failed_;
  }

  // Flushes and closes the TIFF: true only when every page and the close itself were written.
  bool Finish() override {
    if (tiff_ == nullptr) return !failed_;  // a job without pages leaves an empty file
    TIFF* tiff = tiff_;
    tiff_ = nullptr;
    if (TIFFFlush(tiff) != 1) failed_ = true;
    TIFFClose(tiff);
    return !failed_;
  }

 private:
  bool WriteOnePage(cairo_surface_t* page, const PageGeometry& geometry) {
    if (!Open()) return false;
    cairo_surface_flush(page);
    const int width = cairo_image_surface_get_width(page);
    const int height = cairo_image_surface_get_height(page);
    const int stride = cairo_image_surface_get_stride(page);
    const unsigned char* data = cairo_image_surface_get_data(page);
    if (data == nullptr || cairo_image_surface_get_format(page) != CAIRO_FORMAT_RGB24) {
      return false;
    }
    const int repeat = geometry.row_repeat < 1 ? 1 : geometry.row_repeat;
    const std::uint32_t rows =
        static_cast<std::uint32_t>(height) * static_cast<std::uint32_t>(repeat);

    TIFFSetField(tiff_, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff_, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tiff_, TIFFTAG_IMAGELENGTH, rows);
    TIFFSetField(tiff_, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff_, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff_, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff_, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff_, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tiff_, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff_, TIFFTAG_ROWSPERSTRIP, rows);
    TIFFSetField(tiff_, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff_, TIFFTAG_XRESOLUTION, static_cast<float>(geometry.dpi_x));
    TIFFSetField(tiff_, TIFFTAG_YRESOLUTION, static_cast<float>(geometry.dpi_y * repeat));
    TIFFSetField(tiff_, TIFFTAG_PAGENUMBER, static_cast<std::uint16_t>(pages_),
                 static_cast<std::uint16_t>(0));
    if (group4_) {
      TIFFSetField(tiff_, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
      TIFFSetField(tiff_, TIFFTAG_GROUP4OPTIONS, 0);
    } else {
      TIFFSetField(tiff_, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
      TIFFSetField(tiff_, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_2DENCODING);
    }

    std::vector<unsigned char> row(static_cast<std::size_t>((width + 7) / 8));
    std::uint32_t out_row = 0;
    for (int y = 0; y < height; ++y) {
      const auto* pixels =
          reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      std::fill(row.begin(), row.end(), 0);
      for (int x = 0; x < width; ++x) {
        if (IsInk(pixels[x]))
          row[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80u >> (x % 8));
      }
      for (int copy = 0; copy < repeat; ++copy) {
        if (TIFFWriteScanline(tiff_, row.data(), out_row++, 0) < 0) return false;
      }
    }
    if (!TIFFWriteDirectory(tiff_)) return false;
    ++pages_;
    return true;
  }

  // The TIFF is begun with the first page, on its own descriptor of the job file (TIFFClose
  // closes it; the job file keeps its own for the commit).
  bool Open() {
    if (tiff_ != nullptr) return true;
    const int fd = ::dup(file_.fd());
    if (fd < 0) return false;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, NoteError, &failed_);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreMessage, nullptr);
    tiff_ = TIFFFdOpenExt(fd, file_.target().c_str(), "w", options);
    TIFFOpenOptionsFree(options);
    if (tiff_ == nullptr) {
      ::close(fd);
      return false;
    }
    return true;
  }

  SafeOutputFile& file_;
  bool group4_;
  TIFF* tiff_ = nullptr;
  int pages_ = 0;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<PageWriter> MakeTiffFaxWriter(SafeOutputFile& file, bool group4) {
  return std::make_unique<TiffFaxWriter>(file, group4);
}

}  // namespace plat::posix
