// A TIFF Class F file laid out for every reader of fax TIFF: little-endian, each page's
// directory first and its one strip right after it (readers that take the data after the
// directory, or read G3 data until its RTC without looking at the strip's byte count, such as
// efax, then meet no directory bytes as image rows), and each page's data ended with RTC
// (g3_page.h). TIFF Class F leaves RTC out; a reader that follows the strip's byte count (libtiff,
// HylaFAX) decodes exactly the page's rows and stops before it, so it hurts none of them. The
// pages are held until Finish writes the file, so that every page's PageNumber tag has the count.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_CLASS_F_FILE_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_CLASS_F_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/base/safe_output.h"

namespace plat::posix {

struct ClassFPage {
  std::uint32_t width = 0;
  std::uint32_t rows = 0;
  std::uint32_t x_resolution = 0;  // dots per inch
  std::uint32_t y_resolution = 0;  // lines per inch
  std::string g3;                  // the rows, G3 1-D, ending with RTC
};

class ClassFFile {
 public:
  void AddPage(ClassFPage page) { pages_.push_back(std::move(page)); }
  // The file of the pages added, in `file`; false when it could not be written (nothing is
  // written for no pages).
  bool Finish(SafeOutputFile& file) const;
  // The file's bytes.
  std::string Bytes() const;

 private:
  std::vector<ClassFPage> pages_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_CLASS_F_FILE_H_
