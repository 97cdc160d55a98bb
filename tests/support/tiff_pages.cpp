/*
 * Turns a TIFF file into plain page values and finds the ink in them. Tags and rows come from
 * libtiff's current directory, so each page is read fully before the next is selected. The ink
 * functions need only the decoded rows and take a set bit as ink.
 */
#include "tests/support/tiff_pages.h"

#include <tiffio.h>

#include <algorithm>
#include <memory>

namespace mctest {
namespace {

TiffPage ReadDirectory(TIFF* tiff) {
  TiffPage p;
  // TIFFGetField is variadic, so each field's type must match its tag's. An absent tag leaves the
  // field at 0.
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &p.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &p.height);
  TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &p.rows_per_strip);
  TIFFGetField(tiff, TIFFTAG_SUBFILETYPE, &p.subfile);
  TIFFGetField(tiff, TIFFTAG_COMPRESSION, &p.compression);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &p.photometric);
  TIFFGetField(tiff, TIFFTAG_FILLORDER, &p.fill_order);
  TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &p.bits);
  TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &p.samples);
  TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &p.unit);
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &p.x_res);
  TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &p.y_res);
  if (p.compression == COMPRESSION_CCITTFAX3) {
    std::uint32_t options = 0, bad_lines = 0;
    std::uint16_t clean = 0;
    if (TIFFGetField(tiff, TIFFTAG_GROUP3OPTIONS, &options)) p.group3_options = options;
    if (TIFFGetField(tiff, TIFFTAG_BADFAXLINES, &bad_lines)) p.bad_lines = bad_lines;
    if (TIFFGetField(tiff, TIFFTAG_CLEANFAXDATA, &clean)) p.clean = clean;
  }
  std::vector<unsigned char> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
  p.decodes = p.height > 0;
  for (std::uint32_t y = 0; y < p.height; ++y) {
    // Rows before the failure stay, so an index into rows is still the y on the page.
    if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) {
      p.decodes = false;
      break;
    }
    p.rows.push_back(row);
  }
  return p;
}

}  // namespace

std::vector<TiffPage> ReadTiff(const std::filesystem::path& path) {
  std::vector<TiffPage> pages;
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
  if (tiff == nullptr) return pages;
  // TIFFOpen has already read the first directory, hence the test at the end.
  do {
    pages.push_back(ReadDirectory(tiff.get()));
  } while (TIFFReadDirectory(tiff.get()));
  return pages;
}

std::set<Pixel> InkPixels(const TiffPage& page) {
  std::set<Pixel> ink;
  for (std::size_t y = 0; y < page.rows.size(); ++y) {
    const std::vector<unsigned char>& row = page.rows[y];
    for (std::uint32_t x = 0; x < page.width && x / 8 < row.size(); ++x) {
      if (row[x / 8] == 0) {
        // With the loop's ++x this lands on the next byte: 8 becomes 15, then 16.
        x |= 7;  // the whole byte is white
      } else if ((row[x / 8] >> (7 - x % 8)) & 1) {
        // The leftmost pixel is the high bit: x = 10 is byte 1, shifted by 5.
        ink.insert({static_cast<int>(x), static_cast<int>(y)});
      }
    }
  }
  return ink;
}

std::size_t InkRows(const TiffPage& page) {
  return static_cast<std::size_t>(
      std::count_if(page.rows.begin(), page.rows.end(), [](const std::vector<unsigned char>& row) {
        // Whole bytes are tested, so set bits past the page width count here, unlike in InkPixels.
        return std::any_of(row.begin(), row.end(), [](unsigned char b) { return b != 0; });
      }));
}

}  // namespace mctest
