// The TIFF of a fax job, begun with its first page on its own descriptor of the job file
// (libtiff closes that one; the job file keeps its own for the commit). libtiff's messages are
// not shown (the program writes no log); an error it reports marks the file bad, since libtiff
// reports some failed writes (of buffered strip data, of a directory while it closes) only
// through its error handler.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_TIFF_FAX_FILE_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_TIFF_FAX_FILE_H_

#include <tiffio.h>

#include <cstdint>

#include "platform/posix/base/safe_output.h"
#include "platform/posix/faxdrv/ink_page.h"

namespace plat::posix {

// The tags of one bilevel fax page.
struct FaxPageTags {
  std::uint32_t width = 0;
  std::uint32_t rows = 0;
  float x_resolution = 0;
  float y_resolution = 0;
  std::uint16_t compression = COMPRESSION_CCITTFAX4;
  std::uint32_t t4_options = 0;  // Group 3 only
  bool class_f = false;          // NewSubfileType page, the fax-quality tags
};

class TiffFaxFile {
 public:
  explicit TiffFaxFile(SafeOutputFile& file) : file_(file) {}
  ~TiffFaxFile();
  TiffFaxFile(const TiffFaxFile&) = delete;
  TiffFaxFile& operator=(const TiffFaxFile&) = delete;

  // Writes `page` as the next directory, every row `repeat` times.
  bool WritePage(InkPage& page, const FaxPageTags& tags, int repeat);

  // Flushes and closes the TIFF: true only when every page and the close itself were written
  // (a job without pages leaves an empty file).
  bool Finish();

 private:
  bool Open();
  bool WriteDirectory(InkPage& page, const FaxPageTags& tags, int repeat);
  void SetTags(const FaxPageTags& tags);

  SafeOutputFile& file_;
  TIFF* tiff_ = nullptr;
  int pages_ = 0;
  bool failed_ = false;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_TIFF_FAX_FILE_H_
