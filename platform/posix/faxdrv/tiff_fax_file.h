// The TIFF of a fax job, built in memory by libtiff and sent to the job file as each page is
// done: a job of one page is one write. A tiff-g4 page's strip is coded by G4Encoder and handed
// to libtiff as it stands; a Class F page's rows go through libtiff's own Group 3 encoder.
// Linking a later page rewrites a few bytes of the one before; those go to their place in the
// job file with the page. libtiff's messages are not shown (the program writes no log); an
// error it reports marks the file bad.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_TIFF_FAX_FILE_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_TIFF_FAX_FILE_H_

#include <tiffio.h>

#include <cstdint>
#include <vector>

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

// The bytes of a TIFF file being made, with the position libtiff reads and writes at, and what
// of it the job file has.
struct TiffBytes {
  std::vector<unsigned char> data;
  std::uint64_t position = 0;
  std::uint64_t sent = 0;  // data[0, sent) is in the job file
  // data[changed_from, changed_to) holds bytes written since that are not in the file yet.
  std::uint64_t changed_from = UINT64_MAX;
  std::uint64_t changed_to = 0;
};

class TiffFaxFile {
 public:
  explicit TiffFaxFile(SafeOutputFile& file) : file_(file) {}
  ~TiffFaxFile();
  TiffFaxFile(const TiffFaxFile&) = delete;
  TiffFaxFile& operator=(const TiffFaxFile&) = delete;

  // Adds `page` as the next directory, every row `repeat` times, coded as `tags` say, and sends
  // it to the job file: false when it could not be made or written.
  bool WritePage(InkPage& page, const FaxPageTags& tags, int repeat);

  // Completes the TIFF: true only when every page was made and all of the file written (a job
  // without pages leaves an empty file).
  bool Finish();

 private:
  bool Open();
  bool WriteDirectory(InkPage& page, const FaxPageTags& tags, int repeat);
  bool WriteGroup4Strip(InkPage& page, const FaxPageTags& tags, int repeat);
  bool WriteScanlines(InkPage& page, int repeat);
  void SetTags(const FaxPageTags& tags);
  bool Send();

  SafeOutputFile& file_;
  TiffBytes bytes_;
  TIFF* tiff_ = nullptr;
  int pages_ = 0;
  bool failed_ = false;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_TIFF_FAX_FILE_H_
