/*
 * Turns the bytes of a logo file into 0xRRGGBB pixels and turns such pixels into a scaled BMP
 * file. DecodeLogo picks a decoder by the leading bytes, and each path ends in the same
 * DecodedBitmap form, which LogoBmp then averages down or repeats up to the size asked for. The
 * PNG and JPEG paths check the pixel budget after the header and before the pixel buffer is
 * allocated. Failures inside a decoder come back as nullopt, and DecodeLogo alone words the
 * reason.
 */
#include "tools/makecover-faxcover/logo_image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace mc::tools {
namespace {

using plat::posix::DecodedBitmap;
using plat::posix::kMaxBitmapPixels;

bool StartsWith(std::span<const std::uint8_t> file, std::string_view magic) {
  return file.size() >= magic.size() && std::memcmp(file.data(), magic.data(), magic.size()) == 0;
}

// The sides are taken as 64-bit values so that the product of two 32-bit sizes cannot wrap around
// and slip under the limit.
bool WithinBudget(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width * height <= kMaxBitmapPixels;
}

std::optional<DecodedBitmap> DecodePng(std::span<const std::uint8_t> file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // This reads the header only, which gives the size to check before memory is taken for the
  // pixels.
  if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) return std::nullopt;
  if (!WithinBudget(image.width, image.height)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;  // alpha composed over the background below
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  png_color white{255, 255, 255};
  // A row stride of 0 means tightly packed rows, which the 3 * i indexing below relies on.
  if (png_image_finish_read(&image, &white, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  DecodedBitmap bitmap;
  bitmap.width = static_cast<int>(image.width);
  bitmap.height = static_cast<int>(image.height);
  bitmap.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
    bitmap.pixels[i] =
        static_cast<std::uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
  }
  return bitmap;
}

// libjpeg's error exit returns here instead of ending the process.
struct JpegError {
  // Must stay the first member: JpegErrorExit casts libjpeg's pointer to the manager back to the
  // whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
// libjpeg's own handler prints to standard error, which sendfax reads together with the page.
void JpegMessage(j_common_ptr) {}  // warnings stay quiet

// The decoding itself, with nothing that needs a destructor between setjmp and longjmp: the
// rows go into `rgb`, sized by the caller once the header is read.
bool DecodeJpegInto(std::span<const std::uint8_t> file, jpeg_decompress_struct& info,
                    JpegError& error, std::vector<std::uint8_t>& rgb, int& width, int& height) {
  // Has to come before the libjpeg calls below, since their fatal errors jump back here. The jump
  // runs no destructors, so `rgb` and `info` belong to DecodeJpeg, which releases them on either
  // outcome.
  if (setjmp(error.jump) != 0) return false;
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (!WithinBudget(info.image_width, info.image_height)) return false;
  // Set between reading the header and starting decompression, so that greyscale and YCbCr files
  // also come out as three bytes a pixel.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) return false;
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // libjpeg advances output_scanline itself with each row read, so it serves both as the loop
  // counter and as the row's place in `rgb`.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.output_scanline) *
                                    static_cast<std::size_t>(width) * 3;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&info);
  return true;
}

std::optional<DecodedBitmap> DecodeJpeg(std::span<const std::uint8_t> file) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.output_message = JpegMessage;
  jpeg_create_decompress(&info);
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;
  const bool decoded = DecodeJpegInto(file, info, error, rgb, width, height);
  // Runs after success and failure alike, before the result is looked at, so an early return
  // cannot leak libjpeg's memory.
  jpeg_destroy_decompress(&info);
  if (!decoded) return std::nullopt;
  DecodedBitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.resize(rgb.size() / 3);
  for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
    bitmap.pixels[i] =
        static_cast<std::uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
  }
  return bitmap;
}

// Little-endian, as BMP headers require, whatever the host's byte order: 54 is written as the
// bytes 36 00 00 00 in hexadecimal.
void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void PutU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

}  // namespace

std::optional<DecodedBitmap> DecodeLogo(std::span<const std::uint8_t> file, std::string& error) {
  std::optional<DecodedBitmap> image;
  const char* kind = nullptr;
  if (StartsWith(file, "\x89PNG\r\n\x1A\n")) {
    kind = "PNG";
    image = DecodePng(file);
  } else if (StartsWith(file, "\xFF\xD8\xFF")) {
    kind = "JPEG";
    image = DecodeJpeg(file);
  } else if (StartsWith(file, "BM")) {
    kind = "BMP";
    image = plat::posix::DecodeBmp(file);
    // The colours are taken before the indexes are dropped; afterwards a BMP, like the other
    // kinds, is described by `pixels` alone, which is what LogoBmp reads.
    if (image) image->pixels = image->Colours();
    if (image) image->indexes.clear();
  } else {
    error = "not a PNG, JPEG or BMP image";
    return std::nullopt;
  }
  if (!image) {
    error = std::string("a damaged ") + kind + " image (or one of more than " +
            std::to_string(kMaxBitmapPixels) + " pixels)";
  }
  return image;
}

// Needs positive sizes and an image whose `pixels` holds width * height entries, row by row from
// the top.
std::string LogoBmp(const DecodedBitmap& image, int width, int height) {
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  const auto source_w = static_cast<std::size_t>(image.width);
  const auto source_h = static_cast<std::size_t>(image.height);
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16.
  const std::size_t stride = (w * 3 + 3) / 4 * 4;
  std::string bmp = "BM";
  PutU32(bmp, static_cast<std::uint32_t>(54 + stride * h));
  PutU32(bmp, 0);
  PutU32(bmp, 54);
  PutU32(bmp, 40);
  PutU32(bmp, static_cast<std::uint32_t>(width));
  PutU32(bmp, static_cast<std::uint32_t>(height));
  PutU16(bmp, 1);
  PutU16(bmp, 24);
  // The last six header fields, compression (0 is none) to the colour counts, bring the header to
  // the 54 bytes announced above as the data offset.
  for (int i = 0; i < 6; ++i) PutU32(bmp, 0);
  const std::size_t data = bmp.size();
  bmp.resize(data + stride * h, '\0');
  for (std::size_t y = 0; y < h; ++y) {
    // The source rows [y0, y1) and columns [x0, x1) this pixel covers (at least one each).
    const std::size_t y0 = y * source_h / h;
    // Shrinking 5 rows to 2 gives [0, 2) and [2, 5), with no row lost or counted twice. Enlarging
    // 2 rows to 4 would give empty ranges, so the maximum keeps one row and the division by `n`
    // below never meets zero.
    const std::size_t y1 = std::max(y0 + 1, (y + 1) * source_h / h);
    // A positive height in the header means the bottom row is stored first, so output row 0 goes
    // last.
    char* row = bmp.data() + data + (h - 1 - y) * stride;
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t x0 = x * source_w / w;
      const std::size_t x1 = std::max(x0 + 1, (x + 1) * source_w / w);
      std::uint64_t r = 0, g = 0, b = 0;
      for (std::size_t sy = y0; sy < y1; ++sy) {
        for (std::size_t sx = x0; sx < x1; ++sx) {
          const std::uint32_t p = image.pixels[sy * source_w + sx];
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
        }
      }
      const std::uint64_t n = (y1 - y0) * (x1 - x0);
      // BMP stores blue, green, red, the reverse of the order in the packed pixel.
      row[3 * x] = static_cast<char>(b / n);
      row[3 * x + 1] = static_cast<char>(g / n);
      row[3 * x + 2] = static_cast<char>(r / n);
    }
  }
  return bmp;
}

}  // namespace mc::tools
