#include "platform/posix/faxdrv/png_file.h"

#include <png.h>

#include <bit>
#include <cmath>
#include <csetjmp>
#include <vector>

namespace plat::posix {
namespace {

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<SafeOutputFile*>(png_get_io_ptr(png));
  if (!file->Write(data, length)) png_error(png, "write failed");
}
void FlushNothing(png_structp) {}
// libpng's messages are not shown (the program writes no log); an error ends the image.
void IgnoreWarning(png_structp, png_const_charp) {}
[[noreturn]] void LeaveOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

png_uint_32 PixelsPerMetre(int dpi) {
  return dpi > 0 ? static_cast<png_uint_32>(std::lround(dpi / 0.0254)) : 0;
}

// Header and transforms; then every row. Nothing here owns memory: libpng leaves by longjmp
// on an error, back to WritePngImage's setjmp.
void WriteRows(png_structp png, png_infop info, const PngImageShape& shape, PngRowSource& rows,
               png_bytep white) {
  png_set_IHDR(png, info, static_cast<png_uint_32>(shape.width),
               static_cast<png_uint_32>(shape.height), shape.colour ? 8 : 1,
               shape.colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, PixelsPerMetre(shape.dpi_x), PixelsPerMetre(shape.dpi_y),
               PNG_RESOLUTION_METER);
  if (!shape.colour) {
    // A page is mostly white runs: filtering does not pay, and 1-bit rows are not filtered well.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  } else {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 3);
  }
  png_write_info(png, info);
  if (shape.colour) {
    // An RGB24 pixel is one native 32-bit word 0x00RRGGBB.
    if constexpr (std::endian::native == std::endian::little) {
      png_set_bgr(png);
      png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
      png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
  } else {
    png_set_invert_mono(png);  // a fax row's 1 is ink; PNG's grey 1 is white
  }
  for (int y = 0; y < shape.height; ++y) {
    const unsigned char* row = rows.Row(y);
    png_write_row(png, row != nullptr ? row : white);
  }
  png_write_end(png, info);
}

}  // namespace

bool WritePngImage(SafeOutputFile& file, const PngImageShape& shape, PngRowSource& rows) {
  std::vector<png_byte> white(static_cast<std::size_t>(shape.width + 7) / 8, 0);
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, LeaveOnError, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &file, WriteData, FlushNothing);
    WriteRows(png, info, shape, rows, white.data());
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return ok;
}

}  // namespace plat::posix
