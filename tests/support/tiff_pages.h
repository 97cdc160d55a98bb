// The pages of a TIFF file read back with libtiff: the tags the page writers set and every row
// decoded, for tests of the bilevel page formats.
#ifndef MAKECOVER_TESTS_SUPPORT_TIFF_PAGES_H_
#define MAKECOVER_TESTS_SUPPORT_TIFF_PAGES_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace mctest {

struct TiffPage {
  std::uint32_t width = 0, height = 0, rows_per_strip = 0, subfile = 0;
  std::uint16_t compression = 0, photometric = 0, fill_order = 0, bits = 0, samples = 0, unit = 0;
  float x_res = 0, y_res = 0;
  // The Class F tags, read from CCITT G3 pages only.
  std::optional<std::uint32_t> group3_options, bad_lines;
  std::optional<std::uint16_t> clean;
  bool decodes = false;                          // the page has rows and every one of them decodes
  std::vector<std::vector<unsigned char>> rows;  // the rows that decode, from the top
};

// Every directory (page) of the file in order; none when libtiff cannot open it.
std::vector<TiffPage> ReadTiff(const std::filesystem::path& path);

using Pixel = std::pair<int, int>;  // x, y

// The pixels whose bit is set (ink on a min-is-white page).
std::set<Pixel> InkPixels(const TiffPage& page);

// How many rows hold a set bit.
std::size_t InkRows(const TiffPage& page);

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_TIFF_PAGES_H_
