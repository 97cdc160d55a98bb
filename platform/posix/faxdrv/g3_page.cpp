#include "platform/posix/faxdrv/g3_page.h"

#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace plat::posix {
namespace {

// The memory file libtiff writes its TIFF to; only its strip is kept.
struct MemoryTiff {
  std::string bytes;
  std::size_t position = 0;
  bool failed = false;
};

MemoryTiff& Stream(thandle_t handle) { return *static_cast<MemoryTiff*>(handle); }

tmsize_t ReadNothing(thandle_t, void*, tmsize_t) { return 0; }

tmsize_t WriteBytes(thandle_t handle, void* data, tmsize_t size) {
  MemoryTiff& stream = Stream(handle);
  if (size < 0) return -1;
  const std::size_t count = static_cast<std::size_t>(size);
  try {
    if (stream.bytes.size() < stream.position + count) {
      stream.bytes.resize(stream.position + count);
    }
  } catch (const std::bad_alloc&) {
    stream.failed = true;
    return -1;
  }
  std::memcpy(stream.bytes.data() + stream.position, data, count);
  stream.position += count;
  return size;
}

toff_t SeekTo(thandle_t handle, toff_t offset, int whence) {
  MemoryTiff& stream = Stream(handle);
  const toff_t base = whence == SEEK_CUR   ? stream.position
                      : whence == SEEK_END ? stream.bytes.size()
                                           : 0;
  stream.position = static_cast<std::size_t>(base + offset);
  return stream.position;
}

int CloseNothing(thandle_t) { return 0; }
toff_t SizeOf(thandle_t handle) { return Stream(handle).bytes.size(); }
int MapNothing(thandle_t, void**, toff_t*) { return 0; }
void UnmapNothing(thandle_t, void*, toff_t) {}
int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }
int NoteError(TIFF*, void* failed, const char*, const char*, va_list) {
  *static_cast<bool*>(failed) = true;
  return 1;
}

// The page in a TIFF of its own in `stream`, flushed, with the strip's place and length.
bool WriteMemoryTiff(InkPage& page, MemoryTiff& stream, std::uint64_t& offset,
                     std::uint64_t& length) {
  bool failed = false;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, NoteError, &failed);
  TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreMessage, nullptr);
  TIFF* tiff = TIFFClientOpenExt("G3 page", "wm", &stream, ReadNothing, WriteBytes, SeekTo,
                                 CloseNothing, SizeOf, MapNothing, UnmapNothing, options);
  TIFFOpenOptionsFree(options);
  if (tiff == nullptr) return false;
  const auto rows = static_cast<std::uint32_t>(page.height());
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(page.width()));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, rows);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
  TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, 0);
  // The coder leaves RTC out (TIFF Class F's rule); it is added to the data afterwards.
  TIFFSetField(tiff, TIFFTAG_FAXMODE, FAXMODE_CLASSF);
  cairo_surface_flush(page.surface());
  std::vector<unsigned char> white(page.row_bytes(), 0);
  bool written = true;
  for (int y = 0; written && y < page.height(); ++y) {
    const unsigned char* ink = page.FaxRow(y);
    void* row = ink != nullptr ? const_cast<unsigned char*>(ink) : white.data();
    written = TIFFWriteScanline(tiff, row, static_cast<std::uint32_t>(y), 0) >= 0;
  }
  // The strip's data, coded to its last bit, without the directory.
  written = written && TIFFFlushData(tiff) == 1;
  if (written) {
    offset = TIFFGetStrileOffset(tiff, 0);
    length = TIFFGetStrileByteCount(tiff, 0);
  }
  TIFFClose(tiff);
  return written && !failed && !stream.failed && offset <= stream.bytes.size() &&
         length <= stream.bytes.size() - offset;
}

}  // namespace

bool EncodeG3Page(InkPage& page, std::string& data) {
  MemoryTiff stream;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  if (!WriteMemoryTiff(page, stream, offset, length)) return false;
  try {
    data.assign(stream.bytes, static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    data.append(reinterpret_cast<const char*>(kG3Rtc), sizeof kG3Rtc);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace plat::posix
