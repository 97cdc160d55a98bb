#include "platform/posix/faxdrv/tiff_fax_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "platform/posix/faxdrv/g4_encoder.h"

namespace plat::posix {
namespace {

int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }
int NoteError(TIFF*, void* failed, const char*, const char*, va_list) {
  *static_cast<bool*>(failed) = true;
  return 1;
}

// libtiff's file procedures on TiffBytes: a write past the end fills the gap with zeros, as a
// file's hole reads.
TiffBytes& BytesOf(thandle_t handle) { return *static_cast<TiffBytes*>(handle); }

tmsize_t ReadBytes(thandle_t handle, void* to, tmsize_t size) {
  TiffBytes& bytes = BytesOf(handle);
  if (size <= 0 || bytes.position >= bytes.data.size()) return 0;
  const std::size_t count = std::min(static_cast<std::size_t>(size),
                                     bytes.data.size() - static_cast<std::size_t>(bytes.position));
  std::memcpy(to, bytes.data.data() + bytes.position, count);
  bytes.position += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t WriteBytes(thandle_t handle, void* from, tmsize_t size) {
  TiffBytes& bytes = BytesOf(handle);
  if (size <= 0) return 0;
  const std::size_t count = static_cast<std::size_t>(size);
  const std::size_t at = static_cast<std::size_t>(bytes.position);
  try {
    if (bytes.data.size() < at + count) bytes.data.resize(at + count, 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memcpy(bytes.data.data() + at, from, count);
  bytes.position += count;
  if (at < bytes.sent) {
    bytes.changed_from = std::min<std::uint64_t>(bytes.changed_from, at);
    bytes.changed_to = std::max<std::uint64_t>(bytes.changed_to, at + count);
  }
  return size;
}

toff_t SeekBytes(thandle_t handle, toff_t offset, int whence) {
  TiffBytes& bytes = BytesOf(handle);
  // Offsets are unsigned: a move back from the current place or the end wraps around.
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = bytes.position;
  if (whence == SEEK_END) base = bytes.data.size();
  const std::uint64_t to = base + offset;
  if (to > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    return static_cast<toff_t>(-1);
  }
  bytes.position = to;
  return to;
}

int CloseBytes(thandle_t) { return 0; }
toff_t SizeOfBytes(thandle_t handle) { return BytesOf(handle).data.size(); }
int MapNothing(thandle_t, void**, toff_t*) { return 0; }
void UnmapNothing(thandle_t, void*, toff_t) {}

}  // namespace

TiffFaxFile::~TiffFaxFile() {
  if (tiff_ != nullptr) TIFFClose(tiff_);
}

bool TiffFaxFile::Open() {
  if (tiff_ != nullptr) return true;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return false;
  TIFFOpenOptionsSetErrorHandlerExtR(options, NoteError, &failed_);
  TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreMessage, nullptr);
  tiff_ = TIFFClientOpenExt(file_.target().c_str(), "w", &bytes_, ReadBytes, WriteBytes, SeekBytes,
                            CloseBytes, SizeOfBytes, MapNothing, UnmapNothing, options);
  TIFFOpenOptionsFree(options);
  return tiff_ != nullptr;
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

bool TiffFaxFile::WriteGroup4Strip(InkPage& page, const FaxPageTags& tags, int repeat) {
  std::vector<unsigned char> strip;
  try {
    // The page's rows as cairo holds them: no copy into fax order for the encoder.
    cairo_surface_flush(page.surface());
    G4Encoder encoder(tags.width, InkPage::kInkRowOrder);
    for (int y = 0; y < page.height(); ++y) {
      const unsigned char* row = page.InkRow(y);
      for (int copy = 0; copy < repeat; ++copy) encoder.AddRow(row);
    }
    strip = encoder.Finish();
  } catch (const std::bad_alloc&) {
    return false;  // the page is not written
  }
  return TIFFWriteRawStrip(tiff_, 0, strip.data(), static_cast<tmsize_t>(strip.size())) ==
         static_cast<tmsize_t>(strip.size());
}

bool TiffFaxFile::WriteScanlines(InkPage& page, int repeat) {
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
  return true;
}

bool TiffFaxFile::WriteDirectory(InkPage& page, const FaxPageTags& tags, int repeat) {
  if (!Open()) return false;
  SetTags(tags);
  cairo_surface_flush(page.surface());
  const bool written = tags.compression == COMPRESSION_CCITTFAX4
                           ? WriteGroup4Strip(page, tags, repeat)
                           : WriteScanlines(page, repeat);
  if (!written || !TIFFWriteDirectory(tiff_)) return false;
  ++pages_;
  return Send();
}

bool TiffFaxFile::Send() {
  if (failed_) return false;
  const std::uint64_t sent = bytes_.sent;
  if (bytes_.changed_from < sent) {
    // Bytes already in the file that libtiff wrote again: to their place, the file's own
    // position left where it is.
    std::uint64_t at = bytes_.changed_from;
    const std::uint64_t end = std::min(bytes_.changed_to, sent);
    while (at < end) {
      const ssize_t wrote = ::pwrite(file_.fd(), bytes_.data.data() + at,
                                     static_cast<std::size_t>(end - at), static_cast<off_t>(at));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        file_.Fail();
        return false;
      }
      at += static_cast<std::uint64_t>(wrote);
    }
  }
  bytes_.changed_from = UINT64_MAX;
  bytes_.changed_to = 0;
  if (bytes_.data.size() > sent &&
      !file_.Write(bytes_.data.data() + sent,
                   bytes_.data.size() - static_cast<std::size_t>(sent))) {
    return false;
  }
  bytes_.sent = bytes_.data.size();
  return true;
}

bool TiffFaxFile::Finish() {
  if (tiff_ == nullptr) return !failed_;
  TIFF* tiff = tiff_;
  tiff_ = nullptr;
  if (TIFFFlush(tiff) != 1) failed_ = true;
  TIFFClose(tiff);
  if (!Send()) failed_ = true;
  bytes_ = {};
  return !failed_;
}

}  // namespace plat::posix
