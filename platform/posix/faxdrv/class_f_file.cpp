#include "platform/posix/faxdrv/class_f_file.h"

#include <tiff.h>

namespace plat::posix {
namespace {

constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kRational = 5;
constexpr std::uint32_t kEntries = 21;
constexpr std::uint32_t kDirectoryBytes = 2 + kEntries * 12 + 4;
constexpr std::uint32_t kRationalBytes = 16;  // the two resolutions, after the directory

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// One directory entry whose value (one or two shorts, one long) fits the entry.
void Entry(std::string& out, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
           std::uint32_t value) {
  Put16(out, tag);
  Put16(out, type);
  Put32(out, count);
  if (type == kShort && count == 1) {
    Put16(out, value);
    Put16(out, 0);
  } else {
    Put32(out, value);
  }
}

}  // namespace

std::string ClassFFile::Bytes() const {
  std::string out;
  if (pages_.empty()) return out;
  out += "II";
  Put16(out, 42);
  Put32(out, 8);
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const ClassFPage& page = pages_[i];
    const auto here = static_cast<std::uint32_t>(out.size());
    const std::uint32_t rationals = here + kDirectoryBytes;
    const std::uint32_t strip = rationals + kRationalBytes;
    const auto length = static_cast<std::uint32_t>(page.g3.size());
    const std::uint32_t after = strip + length + (length & 1);  // the next directory, word-aligned
    const bool last = i + 1 == pages_.size();
    const auto number = static_cast<std::uint32_t>(i);
    const auto count = static_cast<std::uint32_t>(pages_.size());
    Put16(out, kEntries);
    Entry(out, TIFFTAG_SUBFILETYPE, kLong, 1, FILETYPE_PAGE);
    Entry(out, TIFFTAG_IMAGEWIDTH, kLong, 1, page.width);
    Entry(out, TIFFTAG_IMAGELENGTH, kLong, 1, page.rows);
    Entry(out, TIFFTAG_BITSPERSAMPLE, kShort, 1, 1);
    Entry(out, TIFFTAG_COMPRESSION, kShort, 1, COMPRESSION_CCITTFAX3);
    Entry(out, TIFFTAG_PHOTOMETRIC, kShort, 1, PHOTOMETRIC_MINISWHITE);
    Entry(out, TIFFTAG_FILLORDER, kShort, 1, FILLORDER_MSB2LSB);
    Entry(out, TIFFTAG_STRIPOFFSETS, kLong, 1, strip);
    Entry(out, TIFFTAG_ORIENTATION, kShort, 1, ORIENTATION_TOPLEFT);
    Entry(out, TIFFTAG_SAMPLESPERPIXEL, kShort, 1, 1);
    Entry(out, TIFFTAG_ROWSPERSTRIP, kLong, 1, page.rows);
    Entry(out, TIFFTAG_STRIPBYTECOUNTS, kLong, 1, length);
    Entry(out, TIFFTAG_XRESOLUTION, kRational, 1, rationals);
    Entry(out, TIFFTAG_YRESOLUTION, kRational, 1, rationals + 8);
    Entry(out, TIFFTAG_PLANARCONFIG, kShort, 1, PLANARCONFIG_CONTIG);
    Entry(out, TIFFTAG_GROUP3OPTIONS, kLong, 1, 0);
    Entry(out, TIFFTAG_RESOLUTIONUNIT, kShort, 1, RESUNIT_INCH);
    Entry(out, TIFFTAG_PAGENUMBER, kShort, 2, number | (count << 16));
    // Made, not received: no line was lost.
    Entry(out, TIFFTAG_BADFAXLINES, kLong, 1, 0);
    Entry(out, TIFFTAG_CLEANFAXDATA, kShort, 1, CLEANFAXDATA_CLEAN);
    Entry(out, TIFFTAG_CONSECUTIVEBADFAXLINES, kLong, 1, 0);
    Put32(out, last ? 0 : after);
    Put32(out, page.x_resolution);
    Put32(out, 1);
    Put32(out, page.y_resolution);
    Put32(out, 1);
    out += page.g3;
    if ((length & 1) != 0) out.push_back('\0');
  }
  return out;
}

bool ClassFFile::Finish(SafeOutputFile& file) const {
  const std::string bytes = Bytes();
  return bytes.empty() || file.Write(bytes.data(), bytes.size());
}

}  // namespace plat::posix
