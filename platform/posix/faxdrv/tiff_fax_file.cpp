#include "platform/posix/faxdrv/tiff_fax_file.h"

#include <unistd.h>

#include <vector>

namespace plat::posix {
namespace {

int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }
int NoteError(TIFF*, void* failed, const char*, const char*, va_list) {
  *static_cast<bool*>(failed) = true;
  return 1;
}

}  // namespace

TiffFaxFile::~TiffFaxFile() {
  if (tiff_ != nullptr) TIFFClose(tiff_);
}

bool TiffFaxFile::Open() {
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

void TiffFaxFile::SetTags(const FaxPageTags& tags) {
  TIFFSetField(tiff_, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
  TIFFSetField(tiff_, TIFFTAG_IMAGEWIDTH, tags.width);
  TIFFSetField(tiff_, TIFFTAG_IMAGELENGTH, tags.rows);
  TIFFSetField(tiff_, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff_, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff_, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff_, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff_, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  TIFFSetField(tiff_, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff_, TIFFTAG_ROWSPERSTRIP, tags.rows);
  TIFFSetField(tiff_, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tiff_, TIFFTAG_XRESOLUTION, tags.x_resolution);
  TIFFSetField(tiff_, TIFFTAG_YRESOLUTION, tags.y_resolution);
  // The page count is not known while the pages are written: 0 says so.
  TIFFSetField(tiff_, TIFFTAG_PAGENUMBER, static_cast<std::uint16_t>(pages_),
               static_cast<std::uint16_t>(0));
  TIFFSetField(tiff_, TIFFTAG_COMPRESSION, tags.compression);
  if (tags.compression == COMPRESSION_CCITTFAX4) {
    TIFFSetField(tiff_, TIFFTAG_GROUP4OPTIONS, 0);
  } else {
    TIFFSetField(tiff_, TIFFTAG_GROUP3OPTIONS, tags.t4_options);
  }
  if (tags.class_f) {
    // Made, not received: no line was lost.
    TIFFSetField(tiff_, TIFFTAG_BADFAXLINES, static_cast<std::uint32_t>(0));
    TIFFSetField(tiff_, TIFFTAG_CLEANFAXDATA, static_cast<std::uint16_t>(CLEANFAXDATA_CLEAN));
    TIFFSetField(tiff_, TIFFTAG_CONSECUTIVEBADFAXLINES, static_cast<std::uint32_t>(0));
  }
}

bool TiffFaxFile::WritePage(InkPage& page, const FaxPageTags& tags, int repeat) {
  if (!failed_ && !WriteDirectory(page, tags, repeat)) failed_ = true;
  return !failed_;
}

bool TiffFaxFile::WriteDirectory(InkPage& page, const FaxPageTags& tags, int repeat) {
  if (!Open()) return false;
  SetTags(tags);
  cairo_surface_flush(page.surface());
  std::vector<unsigned char> white(page.row_bytes(), 0);
  std::uint32_t out_row = 0;
  for (int y = 0; y < page.height(); ++y) {
    // libtiff only reads the row it is given.
    const unsigned char* ink = page.FaxRow(y);
    void* row = ink != nullptr ? const_cast<unsigned char*>(ink) : white.data();
    for (int copy = 0; copy < repeat; ++copy) {
      if (TIFFWriteScanline(tiff_, row, out_row++, 0) < 0) return false;
    }
  }
  if (!TIFFWriteDirectory(tiff_)) return false;
  ++pages_;
  return true;
}

bool TiffFaxFile::Finish() {
  if (tiff_ == nullptr) return !failed_;
  TIFF* tiff = tiff_;
  tiff_ = nullptr;
  if (TIFFFlush(tiff) != 1) failed_ = true;
  TIFFClose(tiff);
  return !failed_;
}

}  // namespace plat::posix
