// One PNG image written through libpng to a job file: 1-bit greyscale from fax rows (1 is ink)
// or 8-bit RGB from RGB24 cairo rows, with the drawing resolution in its pHYs chunk.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_PNG_FILE_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_PNG_FILE_H_

#include "platform/posix/base/safe_output.h"

namespace plat::posix {

class PngRowSource {
 public:
  virtual ~PngRowSource() = default;
  // Row `y`, valid until the next call: a fax row, or null for a white one (bilevel), or the
  // pixels of an RGB24 row (colour).
  virtual const unsigned char* Row(int y) = 0;
};

struct PngImageShape {
  int width = 0;
  int height = 0;
  int dpi_x = 0;
  int dpi_y = 0;
  bool colour = false;
};

// False when libpng fails or a write to `file` fails.
bool WritePngImage(SafeOutputFile& file, const PngImageShape& shape, PngRowSource& rows);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_PNG_FILE_H_
