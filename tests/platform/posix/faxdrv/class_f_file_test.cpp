// The fax files of the emulated driver as every reader takes them: a TIFF Class F file whose
// every directory comes before its strip, whose G3 data ends with RTC and decodes (libtiff) to
// exactly the rows drawn, and raw G3 (the g3 format): one page, every row begun with an EOL, RTC
// at the end, nothing else.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/posix/faxdrv/class_f_file.h"
#include "platform/posix/faxdrv/g3_page.h"
#include "platform/posix/faxdrv/page_writer.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_root.h"
#include "tests/support/tiff_pages.h"

namespace {

namespace fs = std::filesystem;
using plat::posix::InkPage;

constexpr int kWidth = 1728;

// A page of `rows` fax rows with a bar from row `top` to `bottom` between x 100 and x 900.
void DrawBar(InkPage& page, int rows, double top, double bottom) {
  ASSERT_TRUE(page.made() || page.Make(kWidth, rows));
  page.Clear();
  cairo_t* cr = cairo_create(page.surface());
  cairo_rectangle(cr, 100, top, 800, bottom - top);
  cairo_fill(cr);
  cairo_destroy(cr);
}

// The ink of `page` as the set of pixels its fax rows hold.
std::set<mctest::Pixel> DrawnInk(InkPage& page) {
  std::set<mctest::Pixel> ink;
  cairo_surface_flush(page.surface());
  for (int y = 0; y < page.height(); ++y) {
    const unsigned char* row = page.FaxRow(y);
    if (row == nullptr) continue;
    for (int x = 0; x < page.width(); ++x) {
      if ((row[x / 8] & (0x80 >> (x % 8))) != 0) ink.insert({x, y});
    }
  }
  return ink;
}

// How many EOLs (eleven or more 0 bits, then a 1) G3 data holds. No run of a code, nor of two
// codes in a row, has eleven 0 bits: only an EOL (with its fill) does.
int CountEols(std::string_view g3) {
  int eols = 0;
  int zeros = 0;
  for (const char byte : g3) {
    for (int bit = 7; bit >= 0; --bit) {
      if ((static_cast<unsigned char>(byte) >> bit & 1) == 0) {
        ++zeros;
      } else {
        if (zeros >= 11) ++eols;
        zeros = 0;
      }
    }
  }
  return eols;
}

bool EndsWithRtc(std::string_view g3) {
  const std::string_view rtc(reinterpret_cast<const char*>(plat::posix::kG3Rtc),
                             sizeof plat::posix::kG3Rtc);
  return g3.ends_with(rtc);
}

std::uint32_t Get(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  }
  return value;
}

// The directories of a little-endian TIFF: where each lies and its entries' values (the value
// field as it stands in the entry).
struct Directory {
  std::uint32_t offset = 0;
  std::map<std::uint16_t, std::uint32_t> values;
};
std::vector<Directory> Directories(const std::string& bytes) {
  std::vector<Directory> directories;
  std::uint32_t offset = Get(bytes, 4, 4);
  while (offset != 0 && directories.size() < 10) {
    Directory d;
    d.offset = offset;
    const std::uint32_t entries = Get(bytes, offset, 2);
    for (std::uint32_t i = 0; i < entries; ++i) {
      const std::size_t entry = offset + 2 + i * 12;
      const std::uint32_t type = Get(bytes, entry + 2, 2);
      const std::uint32_t count = Get(bytes, entry + 4, 4);
      d.values[static_cast<std::uint16_t>(Get(bytes, entry, 2))] =
          Get(bytes, entry + 8, type == 3 && count == 1 ? 2 : 4);
    }
    directories.push_back(d);
    offset = Get(bytes, offset + 2 + entries * 12, 4);
  }
  return directories;
}

TEST(ClassFFileTest, EachDirectoryComesBeforeItsStripWhoseDataEndsWithRtcAndDecodesToTheRows) {
  struct PageCase {
    int rows;
    std::uint32_t lpi;
    double top, bottom;
  };
  const PageCase kPages[] = {{300, 196, 20, 60}, {151, 98, 100, 150}};
  mctest::TempRoot root;
  plat::posix::ClassFFile file;
  std::vector<std::set<mctest::Pixel>> drawn;
  std::vector<std::string> data;
  for (const PageCase& p : kPages) {
    InkPage page;
    DrawBar(page, p.rows, p.top, p.bottom);
    drawn.push_back(DrawnInk(page));
    ASSERT_FALSE(drawn.back().empty());
    plat::posix::ClassFPage fax;
    fax.width = kWidth;
    fax.rows = static_cast<std::uint32_t>(p.rows);
    fax.x_resolution = 204;
    fax.y_resolution = p.lpi;
    ASSERT_TRUE(plat::posix::EncodeG3Page(page, fax.g3));
    data.push_back(fax.g3);
    file.AddPage(std::move(fax));
  }
  const std::string bytes = file.Bytes();
  ASSERT_EQ(bytes.substr(0, 4), std::string("II*\0", 4));
  const std::vector<Directory> directories = Directories(bytes);
  ASSERT_EQ(directories.size(), 2u);
  std::uint32_t end_of_last_strip = 8;
  for (std::size_t i = 0; i < directories.size(); ++i) {
    SCOPED_TRACE(i);
    const Directory& d = directories[i];
    const std::uint32_t strip = d.values.at(273);
    const std::uint32_t length = d.values.at(279);
    EXPECT_GE(d.offset, end_of_last_strip);
    EXPECT_GT(strip, d.offset);
    EXPECT_EQ(bytes.substr(strip, length), data[i]);
    EXPECT_TRUE(EndsWithRtc(data[i]));
    // An EOL begins every row, and RTC is six more.
    EXPECT_EQ(CountEols(data[i]), kPages[i].rows + 6);
    // This page's number and the count, in the one entry's two shorts.
    EXPECT_EQ(d.values.at(297), static_cast<std::uint32_t>(i) | 2u << 16);
    EXPECT_EQ(d.values.at(259), 3u);  // CCITT Group 3
    EXPECT_EQ(d.values.at(292), 0u);  // 1-D, no fill
    end_of_last_strip = strip + length;
  }
  EXPECT_EQ(bytes.size(), end_of_last_strip + (end_of_last_strip & 1));

  const fs::path path = root / "pages.tif";
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  const std::vector<mctest::TiffPage> pages = mctest::ReadTiff(path);
  ASSERT_EQ(pages.size(), 2u);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    const mctest::TiffPage& page = pages[i];
    EXPECT_TRUE(page.decodes);
    EXPECT_EQ(page.width, 1728u);
    EXPECT_EQ(page.height, static_cast<std::uint32_t>(kPages[i].rows));
    EXPECT_EQ(page.y_res, static_cast<float>(kPages[i].lpi));
    EXPECT_EQ(page.x_res, 204.0f);
    EXPECT_EQ(page.subfile, 2u);
    EXPECT_EQ(page.clean, std::optional<std::uint16_t>(0));
    EXPECT_EQ(mctest::InkPixels(page), drawn[i]);
  }
}

TEST(ClassFFileTest, TheG3FormatIsOnePageOfRawG3) {
  mctest::TempRoot root;
  const fs::path target = root / "page.g3";
  std::unique_ptr<plat::posix::SafeOutputFile> file =
      plat::posix::SafeOutputFile::Create(target.string());
  ASSERT_NE(file, nullptr);
  plat::posix::PrinterInfo printer;
  printer.format = plat::posix::ParsePageFormat("g3");
  ASSERT_EQ(printer.format, plat::posix::PageFormat::kG3);
  EXPECT_TRUE(plat::posix::IsBilevel(printer));
  // An A4 page drawn at 98 dpi: 1145 rows at 98 lines per inch.
  const plat::posix::PageGeometry geometry{810, 1145, 98, 98, 1};
  plat::posix::PageSurfaces surfaces;
  std::unique_ptr<plat::posix::PageWriter> writer =
      plat::posix::MakePageWriter(printer, geometry, *file, surfaces);
  ASSERT_NE(writer, nullptr);
  EXPECT_TRUE(writer->TakesAnotherPage(0));
  EXPECT_FALSE(writer->TakesAnotherPage(1));
  cairo_surface_t* surface = writer->BeginPage();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(surface), 1728);
  EXPECT_EQ(cairo_image_surface_get_height(surface), 1145);
  cairo_t* cr = cairo_create(surface);
  cairo_rectangle(cr, 100, 100, 400, 30);
  cairo_fill(cr);
  cairo_destroy(cr);
  ASSERT_TRUE(writer->EndPage());
  ASSERT_TRUE(writer->Finish());
  writer.reset();
  ASSERT_TRUE(file->Commit());
  const std::string g3 = mctest::ReadWholeFile(target);
  // The first row's EOL from the first bit: eleven 0 bits and a 1.
  ASSERT_GE(g3.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(g3[0]), 0x00);
  EXPECT_EQ(static_cast<unsigned char>(g3[1]) & 0xF0, 0x10);
  EXPECT_TRUE(EndsWithRtc(g3));
  EXPECT_EQ(CountEols(g3), 1145 + 6);
  // The same page's data as its Class F file holds it.
  InkPage& drawn = surfaces.ink;
  std::string encoded;
  ASSERT_TRUE(plat::posix::EncodeG3Page(drawn, encoded));
  EXPECT_EQ(g3, encoded);
}

}  // namespace
