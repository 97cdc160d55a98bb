// The Group 4 encoder against libtiff: for every page, the coded strip is byte for byte the one
// libtiff's own Group 4 encoder makes from the same rows, and libtiff's decoder gives the rows
// back. And the tiff-g4 writer's whole file: its pages decode to what was drawn, every row of a
// 392 lines-per-inch page twice, and a job of two pages is two linked directories.
#include "platform/posix/faxdrv/g4_encoder.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/posix/faxdrv/page_writer.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<unsigned char>>;
using TiffHandle = std::unique_ptr<TIFF, void (*)(TIFF*)>;

struct Page {
  std::uint32_t width = 0;
  Rows rows;  // fax rows: the first pixel in the top bit, 1 for ink

  Page(std::uint32_t w, std::size_t height)
      : width(w), rows(height, std::vector<unsigned char>((w + 7) / 8, 0)) {}
  void Set(std::uint32_t x, std::size_t y, bool ink = true) {
    unsigned char& byte = rows[y][x / 8];
    const auto bit = static_cast<unsigned char>(0x80u >> (x % 8));
    byte = static_cast<unsigned char>(ink ? byte | bit : byte & ~bit);
  }
  // The rows with the bits past the last pixel cleared.
  Rows Masked() const {
    Rows masked = rows;
    if (const std::uint32_t spare = (width + 7) / 8 * 8 - width; spare > 0) {
      for (auto& row : masked) row.back() &= static_cast<unsigned char>(0xFFu << spare);
    }
    return masked;
  }
};

void SetPageTags(TIFF* tiff, std::uint32_t width, std::uint32_t rows) {
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, rows);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(tiff, TIFFTAG_GROUP4OPTIONS, 0);
}

std::vector<unsigned char> ReadRawStrip(const fs::path& path) {
  TiffHandle tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
  if (tiff == nullptr) return {};
  std::vector<unsigned char> strip(static_cast<std::size_t>(TIFFRawStripSize(tiff.get(), 0)));
  if (TIFFReadRawStrip(tiff.get(), 0, strip.data(), static_cast<tmsize_t>(strip.size())) < 0) {
    return {};
  }
  return strip;
}

// libtiff's own Group 4 coding of `page`.
std::vector<unsigned char> LibtiffStrip(const Page& page, const fs::path& path) {
  {
    TiffHandle tiff(TIFFOpen(path.c_str(), "w"), TIFFClose);
    if (tiff == nullptr) return {};
    SetPageTags(tiff.get(), page.width, static_cast<std::uint32_t>(page.rows.size()));
    Rows rows = page.rows;
    for (std::size_t y = 0; y < rows.size(); ++y) {
      if (TIFFWriteScanline(tiff.get(), rows[y].data(), static_cast<std::uint32_t>(y), 0) < 0) {
        return {};
      }
    }
  }
  return ReadRawStrip(path);
}

// The rows libtiff's decoder reads from `strip`, a page of `width` x `height`.
Rows LibtiffDecode(const std::vector<unsigned char>& strip, std::uint32_t width, std::size_t height,
                   const fs::path& path) {
  {
    TiffHandle tiff(TIFFOpen(path.c_str(), "w"), TIFFClose);
    if (tiff == nullptr) return {};
    SetPageTags(tiff.get(), width, static_cast<std::uint32_t>(height));
    std::vector<unsigned char> data = strip;
    if (TIFFWriteRawStrip(tiff.get(), 0, data.data(), static_cast<tmsize_t>(data.size())) < 0) {
      return {};
    }
  }
  TiffHandle tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
  if (tiff == nullptr) return {};
  Rows rows(height, std::vector<unsigned char>((width + 7) / 8, 0));
  for (std::size_t y = 0; y < height; ++y) {
    if (TIFFReadScanline(tiff.get(), rows[y].data(), static_cast<std::uint32_t>(y), 0) < 0) {
      return {};
    }
  }
  return rows;
}

// Our coding of `page`; rows of paper given as null when `white_as_null`.
std::vector<unsigned char> OurStrip(const Page& page, bool white_as_null) {
  plat::posix::G4Encoder encoder(page.width);
  const Rows masked = page.Masked();
  for (std::size_t y = 0; y < page.rows.size(); ++y) {
    const bool white =
        std::all_of(masked[y].begin(), masked[y].end(), [](unsigned char b) { return b == 0; });
    encoder.AddRow(white && white_as_null ? nullptr : page.rows[y].data());
  }
  return encoder.Finish();
}

// Our coding of `page` from its rows with each byte's bits reversed, as a cairo A1 page holds
// them on a little-endian machine (the first pixel in the low bit).
std::vector<unsigned char> OurStripFirstPixelLow(const Page& page) {
  plat::posix::G4Encoder encoder(page.width, plat::posix::FirstPixel::kLowBit);
  for (std::vector<unsigned char> row : page.rows) {
    for (unsigned char& byte : row) {
      unsigned char reversed = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if ((byte & (1u << bit)) != 0)
          reversed = static_cast<unsigned char>(reversed | (0x80u >> bit));
      }
      byte = reversed;
    }
    encoder.AddRow(row.data());
  }
  return encoder.Finish();
}

Page Filled(std::uint32_t width, std::size_t height,
            const std::function<bool(std::uint32_t, std::size_t)>& ink) {
  Page page(width, height);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) page.Set(x, y, ink(x, y));
  }
  return page;
}

// Runs of random lengths (up to `longest`), each row shifted from the one above by -4..4 pixels
// at every edge or drawn afresh: every mode, long make-up codes of both colours.
Page RandomRuns(std::uint32_t width, std::size_t height, std::uint32_t longest, unsigned seed) {
  std::mt19937 random(seed);
  Page page(width, height);
  std::vector<std::uint32_t> edges;
  for (std::size_t y = 0; y < height; ++y) {
    if (y == 0 || random() % 5 == 0) {
      edges.clear();
      for (std::uint32_t x = static_cast<std::uint32_t>(random() % (longest + 1)); x < width;
           x += 1 + static_cast<std::uint32_t>(random() % longest)) {
        edges.push_back(x);
      }
    } else {
      for (auto& e : edges) {
        e = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(std::int64_t{e} + std::int64_t(random() % 9) - 4, 0, width));
      }
      std::sort(edges.begin(), edges.end());
    }
    bool ink = false;
    std::size_t next = 0;
    for (std::uint32_t x = 0; x < width; ++x) {
      while (next < edges.size() && edges[next] <= x) {
        ink = !ink;
        ++next;
      }
      page.Set(x, y, ink);
    }
  }
  return page;
}

TEST(G4EncoderTest, EveryPageIsCodedAsLibtiffCodesItAndDecodesToItsRows) {
  std::mt19937 noise(7);
  const struct {
    const char* what;
    Page page;
  } kCases[] = {
      {"all white", Filled(1728, 20, [](auto, auto) { return false; })},
      {"all black", Filled(1728, 20, [](auto, auto) { return true; })},
      {"one row", Filled(1653, 1, [](auto x, auto) { return x % 100 < 30; })},
      {"one pixel wide, alternating rows", Filled(1, 9, [](auto, auto y) { return y % 2 == 1; })},
      {"alternating pixels", Filled(1728, 6, [](auto x, auto) { return x % 2 == 0; })},
      {"checkerboard of pixels", Filled(1001, 8, [](auto x, auto y) { return (x + y) % 2 == 0; })},
      {"width 13, its padding set", Filled(13, 5, [](auto x, auto y) { return x >= y; })},
      {"width 9", Filled(9, 9, [](auto x, auto y) { return x == y; })},
      {"a change at the last column", Filled(1727, 4, [](auto x, auto) { return x == 1726; })},
      {"black to the last column", Filled(1730, 4, [](auto x, auto y) { return x > 1000 + y; })},
      {"white at the last column only", Filled(1731, 3, [](auto x, auto) { return x < 1730; })},
      {"runs past 2560 of both colours",
       Filled(6000, 4, [](auto x, auto y) { return y % 2 == 0 ? x >= 5000 : x < 5190; })},
      {"white runs of 0-2420 pixels, black to the end",
       Filled(2700, 12, [](auto x, auto y) { return x >= 220 * y; })},
      {"noise", Filled(517, 40, [&](auto, auto) { return noise() % 3 == 0; })},
      {"random runs, short", RandomRuns(1728, 200, 12, 1)},
      {"random runs, long", RandomRuns(4000, 120, 3000, 2)},
      {"random runs, odd width", RandomRuns(1621, 150, 90, 3)},
  };
  // Padding bits set on the 13-pixel page: the encoder ignores them, as libtiff does.
  Page padded = kCases[6].page;
  for (auto& row : padded.rows) row.back() |= 0x07;
  const mctest::TempRoot root;
  int index = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Page& page = index++ == 6 ? padded : c.page;
    const fs::path file = root / ("case-" + std::to_string(index) + ".tif");
    const std::vector<unsigned char> expected = LibtiffStrip(page, file);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(OurStrip(page, false), expected);
    EXPECT_EQ(OurStrip(page, true), expected);
    EXPECT_EQ(OurStripFirstPixelLow(page), expected);
    EXPECT_EQ(LibtiffDecode(OurStrip(page, true), page.width, page.rows.size(), file),
              page.Masked());
  }
}

TEST(G4EncoderTest, ARowLikeTheOneAboveCostsOneBitPerChange) {
  // Four changes: the repeated row is five V0 codes, five bits, where a row of its own is many.
  Page page = Filled(1728, 2, [](auto x, auto) { return (x >= 100 && x < 300) || x >= 1500; });
  plat::posix::G4Encoder once(page.width);
  once.AddRow(page.rows[0].data());
  plat::posix::G4Encoder twice(page.width);
  twice.AddRow(page.rows[0].data());
  twice.AddRow(page.rows[1].data());
  const std::vector<unsigned char> one = once.Finish();
  const std::vector<unsigned char> two = twice.Finish();
  // The end of the block (24 bits) after 5 more bits: at most one byte more.
  EXPECT_LE(two.size(), one.size() + 1);
  const mctest::TempRoot root;
  EXPECT_EQ(two, LibtiffStrip(page, root / "page.tif"));
}

// Draws a page on a tiff-g4 writer's surface: a frame, a disc, slanted strokes and a row of
// dots, moved `shift` pixels across.
void DrawPage(cairo_surface_t* surface, int shift) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_rectangle(cr, 20 + shift, 20, 300, 150);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_arc(cr, 200 + shift, 300, 60, 0, 6.3);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.5);
  for (int k = 0; k < 12; ++k) {
    cairo_move_to(cr, 40 + 25 * k + shift, 400);
    cairo_line_to(cr, 60 + 27 * k + shift, 480);
  }
  cairo_stroke(cr);
  for (int k = 0; k < 40; ++k) cairo_rectangle(cr, 10 + 9 * k, 60 + k % 3, 2, 2);
  cairo_fill(cr);
  cairo_destroy(cr);
}

TEST(G4EncoderTest, TheTiffG4WritersPagesDecodeToWhatWasDrawn) {
  const struct {
    int row_repeat;
    int pages;
  } kCases[] = {{1, 1}, {2, 1}, {1, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("repeat " + std::to_string(c.row_repeat) + ", pages " + std::to_string(c.pages));
    const mctest::TempRoot root;
    const fs::path target = root / "job.tif";
    std::unique_ptr<plat::posix::SafeOutputFile> file =
        plat::posix::SafeOutputFile::Create(target.string());
    ASSERT_NE(file, nullptr);
    plat::posix::PrinterInfo printer;
    printer.format = plat::posix::PageFormat::kTiffG4;
    const plat::posix::PageGeometry geometry{413, 500, 200, 196 / c.row_repeat, c.row_repeat};
    plat::posix::PageSurfaces surfaces;
    std::unique_ptr<plat::posix::PageWriter> writer =
        plat::posix::MakePageWriter(printer, geometry, *file, surfaces);
    std::vector<Rows> drawn;
    for (int p = 0; p < c.pages; ++p) {
      cairo_surface_t* surface = writer->BeginPage();
      ASSERT_NE(surface, nullptr);
      DrawPage(surface, 30 * p);
      // What was drawn, as fax rows, each row as often as the page repeats it.
      Rows rows;
      for (int y = 0; y < surfaces.ink.height(); ++y) {
        const unsigned char* row = surfaces.ink.FaxRow(y);
        for (int k = 0; k < c.row_repeat; ++k) {
          rows.push_back(row != nullptr
                             ? std::vector<unsigned char>(row, row + surfaces.ink.row_bytes())
                             : std::vector<unsigned char>(surfaces.ink.row_bytes(), 0));
        }
      }
      drawn.push_back(rows);
      ASSERT_TRUE(writer->EndPage());
    }
    ASSERT_TRUE(writer->Finish());
    writer.reset();
    ASSERT_TRUE(file->Commit());

    TiffHandle tiff(TIFFOpen(target.c_str(), "r"), TIFFClose);
    ASSERT_NE(tiff, nullptr);
    for (int p = 0; p < c.pages; ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      if (p > 0) {
        ASSERT_TRUE(TIFFReadDirectory(tiff.get()));
      }
      std::uint32_t width = 0, height = 0;
      std::uint16_t number = 0, of = 0;
      TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
      TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
      TIFFGetField(tiff.get(), TIFFTAG_PAGENUMBER, &number, &of);
      EXPECT_EQ(width, 413u);
      EXPECT_EQ(number, p);
      ASSERT_EQ(height, drawn[static_cast<std::size_t>(p)].size());
      std::size_t ink_rows = 0;
      for (std::uint32_t y = 0; y < height; ++y) {
        std::vector<unsigned char> row(static_cast<std::size_t>(TIFFScanlineSize(tiff.get())));
        ASSERT_GE(TIFFReadScanline(tiff.get(), row.data(), y, 0), 0);
        EXPECT_EQ(row, drawn[static_cast<std::size_t>(p)][y]) << "row " << y;
        ink_rows += std::any_of(row.begin(), row.end(), [](unsigned char b) { return b != 0; });
      }
      EXPECT_GT(ink_rows, 100u);
    }
    EXPECT_FALSE(TIFFReadDirectory(tiff.get()));
  }
}

}  // namespace
