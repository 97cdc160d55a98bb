// The page files of each format, drawn on PrintDc::cairo() with plain cairo calls and read back
// with libtiff and libpng, and with independent tools where they are installed (tiffinfo,
// HylaFAX's tiffcheck, pdfinfo, pdftotext, pdftoppm, Ghostscript).
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/faxdrv/class_f_layout.h"
#include "platform/posix/gdi32/gdi_drawing.h"
#include "platform/posix/gdi32/gdi_object.h"
#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/posix/gdi32/print_dc.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_root.h"
#include "tests/support/tiff_pages.h"

namespace {

using namespace plat;
namespace fs = std::filesystem;
using mctest::Pixel;

constexpr char kPrinters[] =
    "[G4]\nFormat=tiff-g4\n"
    "[G3]\nFormat=tiff-g3\n"
    "[Png]\nFormat=png\n"
    "[Colour]\nFormat=png\nColor=1\n"
    "[Pdf]\nFormat=pdf\n"
    "[Ps]\nFormat=PS\n";

// A custom paper, `width` x `length` tenths of a millimetre (square when no length is given),
// drawn for `y_resolution`.
DEVMODEA Paper(short width, short y_resolution, short length = 0) {
  DEVMODEA dm{};
  dm.dmSize = sizeof(DEVMODEA);
  dm.dmFields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_YRESOLUTION;
  dm.dmPaperSize = DMPAPER_USER;
  dm.dmPaperWidth = width;
  dm.dmPaperLength = length != 0 ? length : width;
  dm.dmYResolution = y_resolution;
  return dm;
}

void Fill(cairo_t* cr, double x, double y, double w, double h) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// The marks every round trip draws, and the pixels they cover.
void DrawMarks(posix::PrintDc& dc) {
  cairo_t* cr = dc.cairo();
  Fill(cr, 0, 0, 1, 1);
  Fill(cr, 9, 10, 1, 1);
  Fill(cr, 20, 30, 12, 3);
  const posix::PageGeometry& g = dc.geometry();
  Fill(cr, g.width - 1, g.height - 1, 1, 1);
}
std::set<Pixel> MarkedPixels(int width, int height) {
  std::set<Pixel> pixels = {{0, 0}, {9, 10}, {width - 1, height - 1}};
  for (int y = 30; y < 33; ++y) {
    for (int x = 20; x < 32; ++x) pixels.insert({x, y});
  }
  return pixels;
}

struct PngPage {
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, colour_type = -1;
  png_uint_32 ppm_x = 0, ppm_y = 0;
  std::vector<std::vector<std::uint32_t>> rgb;  // 0xRRGGBB
};

// Decoded with libpng's own transforms to 8-bit RGB, whatever the file holds.
PngPage ReadPng(const std::string& path) {
  PngPage page;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return page;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    page.width = png_get_image_width(png, info);
    page.height = png_get_image_height(png, info);
    page.bit_depth = png_get_bit_depth(png, info);
    page.colour_type = png_get_color_type(png, info);
    int unit = 0;
    png_get_pHYs(png, info, &page.ppm_x, &page.ppm_y, &unit);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    for (png_uint_32 y = 0; y < page.height; ++y) {
      png_read_row(png, row.data(), nullptr);
      auto& out = page.rgb.emplace_back(page.width);
      for (png_uint_32 x = 0; x < page.width; ++x) {
        out[x] = (std::uint32_t{row[3 * x]} << 16) | (std::uint32_t{row[3 * x + 1]} << 8) |
                 row[3 * x + 2];
      }
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return page;
}

// An installed tool by name, or "" when it is not on PATH.
std::string Tool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / name;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

// The value of `name:` in a tool's report of `Name: value` lines.
std::string Field(const std::string& report, const std::string& name) {
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(name + ":", 0) != 0) continue;
    const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "";
}

class PrintDcFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(root_ / "printers.ini") << kPrinters;
    root_.Reload();
  }

  // A job of `pages` pages on `printer`; `draw(dc, page)` marks each. The job file's path.
  template <class Draw>
  std::string Print(const char* printer, const DEVMODEA& settings, int pages, Draw draw) {
    const std::string output = (root_ / (std::string(printer) + ".out")).string();
    HDC dc = posix::CreateDCA("WINSPOOL", printer, nullptr, &settings);
    EXPECT_NE(dc, nullptr) << printer;
    DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
    EXPECT_GT(posix::StartDocA(dc, &doc), 0);
    for (int page = 0; page < pages; ++page) {
      EXPECT_GT(posix::StartPage(dc), 0);
      draw(*posix::PrintDcFromHandle(dc), page);
      EXPECT_GT(posix::EndPage(dc), 0);
    }
    EXPECT_GT(posix::EndDoc(dc), 0);
    posix::DeleteDC(dc);
    return output;
  }

  mctest::TempRoot root_;
};

TEST_F(PrintDcFormatsTest, BilevelPagesAreInkPagesClearedForEveryPage) {
  const DEVMODEA paper = Paper(100, 200);  // 78 x 78 pixels
  for (const char* printer : {"G4", "G3", "Png"}) {
    SCOPED_TRACE(printer);
    HDC dc = posix::CreateDCA("WINSPOOL", printer, nullptr, &paper);
    posix::PrintDc& d = *posix::PrintDcFromHandle(dc);
    EXPECT_TRUE(d.bilevel());
    const std::string output = (root_ / "job").string();
    DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
    ASSERT_GT(posix::StartDocA(dc, &doc), 0);
    ASSERT_GT(posix::StartPage(dc), 0);
    EXPECT_EQ(cairo_image_surface_get_format(d.surface()), CAIRO_FORMAT_A1);
    EXPECT_EQ(cairo_get_antialias(d.cairo()), CAIRO_ANTIALIAS_NONE);
    Fill(d.cairo(), 0, 0, 78, 78);
    ASSERT_GT(posix::EndPage(dc), 0);
    if (std::string(printer) != "Png") {
      // The next page is drawn on the same surface, blank again.
      ASSERT_GT(posix::StartPage(dc), 0);
      cairo_surface_t* surface = d.surface();
      cairo_surface_flush(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      std::size_t ink_bytes = 0;
      for (int i = 0; i < stride * cairo_image_surface_get_height(surface); ++i) {
        ink_bytes += data[i] != 0;
      }
      EXPECT_EQ(ink_bytes, 0u);
      ASSERT_GT(posix::EndPage(dc), 0);
    }
    ASSERT_GT(posix::EndDoc(dc), 0);
    posix::DeleteDC(dc);
  }
}

TEST_F(PrintDcFormatsTest, G4PixelsRoundTripAndBlankPagesFollowInkedOnes) {
  const struct {
    short y_resolution;
    int repeat;
  } kCases[] = {{200, 1}, {392, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.y_resolution);
    const std::string output = Print("G4", Paper(100, c.y_resolution), 3, [](auto& dc, int page) {
      if (page == 1) DrawMarks(dc);
    });
    const std::vector<mctest::TiffPage> pages = mctest::ReadTiff(output);
    ASSERT_EQ(pages.size(), 3u);
    const int width = static_cast<int>(pages[1].width);
    const int drawn_rows = static_cast<int>(pages[1].height) / c.repeat;
    std::set<Pixel> expected;
    for (const auto& [x, y] : MarkedPixels(width, drawn_rows)) {
      for (int copy = 0; copy < c.repeat; ++copy) expected.insert({x, y * c.repeat + copy});
    }
    EXPECT_TRUE(mctest::InkPixels(pages[0]).empty());
    EXPECT_EQ(mctest::InkPixels(pages[1]), expected);
    EXPECT_TRUE(mctest::InkPixels(pages[2]).empty());
  }
}

TEST_F(PrintDcFormatsTest, PngIsOneBitUnlessThePrinterOffersColour) {
  const DEVMODEA paper = Paper(100, 196);  // 77 x 77 pixels
  const std::string grey = Print("Png", paper, 1, [](auto& dc, int) { DrawMarks(dc); });
  const PngPage mono = ReadPng(grey);
  EXPECT_EQ(mono.bit_depth, 1);
  EXPECT_EQ(mono.colour_type, PNG_COLOR_TYPE_GRAY);
  EXPECT_EQ(mono.ppm_x, 7717u);  // 196 dpi
  ASSERT_EQ(mono.width, 77u);
  std::set<Pixel> ink;
  for (std::size_t y = 0; y < mono.rgb.size(); ++y) {
    for (std::size_t x = 0; x < mono.rgb[y].size(); ++x) {
      const std::uint32_t pixel = mono.rgb[y][x];
      EXPECT_TRUE(pixel == 0 || pixel == 0xFFFFFF);
      if (pixel == 0) ink.insert({static_cast<int>(x), static_cast<int>(y)});
    }
  }
  EXPECT_EQ(ink, MarkedPixels(77, 77));

  const std::string colour = Print("Colour", paper, 1, [](auto& dc, int) {
    cairo_set_source_rgb(dc.cairo(), 1, 0, 0);
    Fill(dc.cairo(), 20, 30, 10, 10);
    cairo_set_source_rgb(dc.cairo(), 0, 0, 1);
    Fill(dc.cairo(), 76, 76, 1, 1);
  });
  const PngPage rgb = ReadPng(colour);
  EXPECT_EQ(rgb.bit_depth, 8);
  EXPECT_EQ(rgb.colour_type, PNG_COLOR_TYPE_RGB);
  ASSERT_EQ(rgb.height, 77u);
  EXPECT_EQ(rgb.rgb[35][25], 0xFF0000u);
  EXPECT_EQ(rgb.rgb[76][76], 0x0000FFu);
  EXPECT_EQ(rgb.rgb[5][5], 0xFFFFFFu);
}

TEST_F(PrintDcFormatsTest, ClassFPagesAreFaxWidthAtFaxResolutions) {
  const struct {
    short width, length, y_resolution;
    std::uint32_t rows;
    float y_res;
  } kCases[] = {
      // A4 keeps its true size.
      {2100, 2970, 196, 2291, 196},
      {2100, 2970, 200, 2291, 196},
      {2100, 2970, 392, 2291, 196},
      {2100, 2970, 98, 1145, 98},
      // Longer than A4: reduced to its length; wider than the fax row: reduced to its width.
      {2100, 3560, 196, 2291, 196},
      {3000, 2100, 196, 1162, 196},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.length) + " at " +
                 std::to_string(c.y_resolution));
    posix::PageGeometry drawn;
    const std::string output =
        Print("G3", Paper(c.width, c.y_resolution, c.length), 2, [&](auto& dc, int page) {
          drawn = dc.geometry();
          if (page == 0) Fill(dc.cairo(), 100, 200, 300, 40);
        });
    const std::vector<mctest::TiffPage> pages = mctest::ReadTiff(output);
    ASSERT_EQ(pages.size(), 2u);
    for (const mctest::TiffPage& p : pages) {
      EXPECT_EQ(p.width, 1728u);
      EXPECT_EQ(p.height, c.rows);
      EXPECT_EQ(p.compression, COMPRESSION_CCITTFAX3);
      EXPECT_EQ(p.group3_options, 0u);
      EXPECT_EQ(p.photometric, PHOTOMETRIC_MINISWHITE);
      EXPECT_EQ(p.subfile, FILETYPE_PAGE);
      EXPECT_EQ(p.bad_lines, 0u);
      EXPECT_EQ(p.clean, CLEANFAXDATA_CLEAN);
      EXPECT_EQ(p.x_res, 204);
      EXPECT_EQ(p.y_res, c.y_res);
    }
    // The block lands where the layout puts it, to the pixel.
    const posix::ClassFLayout layout = posix::LayOutClassF(drawn);
    const std::set<Pixel> ink = mctest::InkPixels(pages[0]);
    ASSERT_FALSE(ink.empty());
    int left = 1728, right = 0, top = 1 << 20, bottom = 0;
    for (const auto& [x, y] : ink) {
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_EQ(ink.size(), static_cast<std::size_t>((right - left + 1) * (bottom - top + 1)));
    EXPECT_NEAR(left, 100 * layout.scale_x + layout.offset_x, 1);
    EXPECT_NEAR(right + 1, 400 * layout.scale_x + layout.offset_x, 1);
    EXPECT_NEAR(top, 200 * layout.scale_y, 1);
    EXPECT_NEAR(bottom + 1, 240 * layout.scale_y, 1);
    EXPECT_TRUE(mctest::InkPixels(pages[1]).empty());
  }
}

// HylaFAX's own check of a document for sending: the build's copy (scripts/fetch-tiffcheck.sh).
TEST_F(PrintDcFormatsTest, HylafaxSendsClassFPagesWithoutConversion) {
  const std::string tiffcheck = MAKECOVER_HYLAFAX_DIR "/tiffcheck";
  if (::access(tiffcheck.c_str(), X_OK) != 0) {
    GTEST_SKIP() << "no " << tiffcheck << " (scripts/fetch-tiffcheck.sh fetches it)";
  }
  const struct {
    short width, length, y_resolution;
    const char* lines;
  } kCases[] = {
      {2100, 2970, 196, "196"},                                                    // A4
      {2100, 2970, 200, "196"}, {2100, 2970, 98, "98"}, {2159, 2794, 196, "196"},  // Letter
      {2159, 3556, 98, "98"},                                                      // Legal
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.length) + " at " +
                 std::to_string(c.y_resolution));
    const DEVMODEA settings = Paper(c.width, c.y_resolution, c.length);
    const std::string output = Print("G3", settings, 2, [](auto& dc, int) {
      Fill(dc.cairo(), 0, 0, dc.geometry().width, 3);
      Fill(dc.cairo(), 0, dc.geometry().height - 3, dc.geometry().width, 3);
    });
    const mctest::ProgramResult r = mctest::RunProgram(tiffcheck, {"-1", "-r", c.lines, output});
    EXPECT_EQ(r.out, "OK\n");
    EXPECT_EQ(r.exit_code, 0);
  }
}

TEST_F(PrintDcFormatsTest, FaxTiffsReadCleanlyInTiffinfo) {
  const std::string tiffinfo = Tool("tiffinfo");
  if (tiffinfo.empty()) GTEST_SKIP() << "tiffinfo (libtiff-tools) is not installed";
  for (const char* printer : {"G4", "G3"}) {
    SCOPED_TRACE(printer);
    const std::string output =
        Print(printer, Paper(2100, 196), 2, [](auto& dc, int) { DrawMarks(dc); });
    const mctest::ProgramResult r = mctest::RunProgram(tiffinfo, {"-D", output});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
  }
}

// cairo's font caches and fontconfig's configuration, which text drawing fills, are released
// when the tests end, so a leak check sees only what the code under test keeps.
class FontCaches : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};
const ::testing::Environment* const kFontCaches =
    ::testing::AddGlobalTestEnvironment(new FontCaches);

// Text drawn with cairo's own font calls, as the GDI text calls draw it.
void DrawTitle(posix::PrintDc& dc) {
  cairo_t* cr = dc.cairo();
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 80);
  cairo_move_to(cr, 160, 300);
  cairo_show_text(cr, "FAX COVER");
  Fill(cr, 200, 1000, 1200, 100);
}

TEST_F(PrintDcFormatsTest, PdfIsOnePageOfTextAtThePapersSize) {
  const std::string pdfinfo = Tool("pdfinfo");
  const std::string pdftotext = Tool("pdftotext");
  if (pdfinfo.empty() || pdftotext.empty()) GTEST_SKIP() << "poppler-utils is not installed";
  const std::string output =
      Print("Pdf", Paper(2100, 200, 2970), 1, [](auto& dc, int) { DrawTitle(dc); });
  EXPECT_EQ(mctest::ReadWholeFile(output).rfind("%PDF-", 0), 0u);

  const mctest::ProgramResult info = mctest::RunProgram(pdfinfo, {output});
  EXPECT_EQ(info.exit_code, 0);
  EXPECT_EQ(info.err, "");
  EXPECT_EQ(Field(info.out, "Pages"), "1");
  // The paper exactly (210 x 297 mm), not the 1653 x 2338 pixels drawn at 200 dpi.
  EXPECT_EQ(Field(info.out, "Page size"), "595.276 x 841.89 pts (A4)");

  const mctest::ProgramResult text = mctest::RunProgram(pdftotext, {output, "-"});
  EXPECT_EQ(text.exit_code, 0);
  EXPECT_NE(text.out.find("FAX COVER"), std::string::npos) << text.out;

  // The block is where it was drawn: rendered at the drawing's size, its pixels are black.
  const std::string pdftoppm = Tool("pdftoppm");
  if (pdftoppm.empty()) return;
  const std::string pgm = (root_ / "page").string();
  ASSERT_EQ(mctest::RunProgram(pdftoppm, {"-scale-to-x", "1653", "-scale-to-y", "2338", "-gray",
                                          "-singlefile", output, pgm})
                .exit_code,
            0);
  const std::string image = mctest::ReadWholeFile(pgm + ".pgm");
  const std::string header = "P5\n1653 2338\n255\n";
  ASSERT_EQ(image.compare(0, header.size(), header), 0) << image.substr(0, 20);
  const auto grey = [&](int x, int y) {
    return static_cast<unsigned char>(
        image[header.size() + static_cast<std::size_t>(y) * 1653 + x]);
  };
  EXPECT_EQ(grey(201, 1001), 0);
  EXPECT_EQ(grey(1398, 1098), 0);
  EXPECT_EQ(grey(190, 1001), 255);
  EXPECT_EQ(grey(1402, 1050), 255);
}

TEST_F(PrintDcFormatsTest, PsIsADscDocumentOfOnePageOfText) {
  const std::string gs = Tool("gs");
  if (gs.empty()) GTEST_SKIP() << "ghostscript is not installed";
  const std::string output =
      Print("Ps", Paper(2100, 200, 2970), 1, [](auto& dc, int) { DrawTitle(dc); });
  const std::string ps = mctest::ReadWholeFile(output);
  EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0\n", 0), 0u);
  EXPECT_NE(ps.find("\n%%Pages: 1\n"), std::string::npos);
  std::size_t page_comments = 0;
  for (std::size_t at = ps.find("\n%%Page: "); at != std::string::npos;
       at = ps.find("\n%%Page: ", at + 1)) {
    ++page_comments;
  }
  EXPECT_EQ(page_comments, 1u);
  EXPECT_NE(ps.find("\n%%EOF"), std::string::npos);

  const mctest::ProgramResult text = mctest::RunProgram(
      gs, {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", output});
  EXPECT_EQ(text.exit_code, 0);
  EXPECT_NE(text.out.find("FAX COVER"), std::string::npos) << text.out;

  // The ink's bounding box in points: from the title down to the block (200..1400 x
  // 1000..1100 pixels at 200 dpi).
  const mctest::ProgramResult bbox =
      mctest::RunProgram(gs, {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=bbox", output});
  EXPECT_EQ(bbox.exit_code, 0);
  int left = 0, bottom = 0, right = 0, top = 0;
  ASSERT_EQ(
      std::sscanf(bbox.err.c_str(), "%%%%BoundingBox: %d %d %d %d", &left, &bottom, &right, &top),
      4)
      << bbox.err;
  EXPECT_LE(left, 72);                // the title starts at 160 px = 57.6 pt
  EXPECT_NEAR(right, 504, 2);         // 1400 px
  EXPECT_NEAR(bottom, 842 - 396, 2);  // 1100 px down an 841.68 pt page
  EXPECT_GT(top, 842 - 108);          // the title's top, above 300 px
}

// The black pixels of a page of `png` (a png page, or one that Ghostscript rendered).
std::set<Pixel> BlackOf(const PngPage& png) {
  std::set<Pixel> black;
  for (png_uint_32 y = 0; y < png.height; ++y) {
    for (png_uint_32 x = 0; x < png.width; ++x) {
      if (png.rgb[y][x] == 0) black.insert({static_cast<int>(x), static_cast<int>(y)});
    }
  }
  return black;
}

// A bitmap on a pdf or ps page lands pixel for pixel where it lands on a raster page: stretched,
// shrunk (black kept), mirrored and cut at the page's edge alike. A black and white bitmap goes
// into the file with one bit a pixel.
TEST_F(PrintDcFormatsTest, BitmapsOnVectorPagesLandAsOnRasterPages) {
  const std::string gs = Tool("gs");
  if (gs.empty()) GTEST_SKIP() << "ghostscript is not installed";
  constexpr std::uint32_t B = 0x000000, W = 0xFFFFFF;
  // 4 x 3, asymmetric both ways.
  const std::vector<std::uint32_t> pixels = {B, W, W, W, B, B, W, B, W, W, W, B};
  struct Blt {
    int x, y, w, h, sx, sy, sw, sh;
  };
  const Blt blts[] = {
      {10, 10, 8, 6, 0, 0, 4, 3},    // enlarged
      {40, 20, -12, 9, 0, 0, 4, 3},  // mirrored across, enlarged 3 times
      {50, 40, 3, -2, 0, 0, 4, 3},   // shrunk, mirrored down: merged pixels keep black
      {-5, 50, 12, 6, 0, 0, 4, 3},   // cut at the left edge
      {90, 70, 20, 30, 0, 0, 4, 3},  // cut at the bottom and right edges
      {60, 5, 8, 8, 2, 1, 4, 4},     // a source partly beyond the bitmap
  };
  const DEVMODEA paper = Paper(127, 200, 127);  // 100 x 100 pixels
  // One page of `printer` with every copy on it; the job file's path.
  const auto print = [&](const char* printer) {
    const std::string output = (root_ / (std::string(printer) + ".out")).string();
    HDC dc = posix::CreateDCA("WINSPOOL", printer, nullptr, &paper);
    DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
    EXPECT_GT(posix::StartDocA(dc, &doc), 0);
    EXPECT_GT(posix::StartPage(dc), 0);
    HDC memory = posix::CreateCompatibleDC(dc);
    HGDIOBJ bitmap = posix::CreateBitmapObject(4, 3, pixels);
    posix::SelectObject(memory, bitmap);
    for (const Blt& b : blts) {
      EXPECT_TRUE(
          posix::StretchBlt(dc, b.x, b.y, b.w, b.h, memory, b.sx, b.sy, b.sw, b.sh, SRCCOPY));
    }
    posix::DeleteDC(memory);
    posix::DeleteObject(bitmap);
    EXPECT_GT(posix::EndPage(dc), 0);
    EXPECT_GT(posix::EndDoc(dc), 0);
    posix::DeleteDC(dc);
    return output;
  };
  const std::set<Pixel> raster = BlackOf(ReadPng(print("Png")));
  ASSERT_GT(raster.size(), 100u);
  for (const char* printer : {"Pdf", "Ps"}) {
    SCOPED_TRACE(printer);
    const std::string output = print(printer);
    const std::string file = mctest::ReadWholeFile(output);
    EXPECT_NE(file.find("/BitsPerComponent 1"), std::string::npos);
    const std::string rendered = output + ".png";
    ASSERT_EQ(mctest::RunProgram(gs, {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pngmono",
                                      "-r200", "-sOutputFile=" + rendered, output})
                  .exit_code,
              0);
    std::set<Pixel> shown = BlackOf(ReadPng(rendered));
    std::vector<Pixel> missing, extra;
    std::set_difference(raster.begin(), raster.end(), shown.begin(), shown.end(),
                        std::back_inserter(missing));
    std::set_difference(shown.begin(), shown.end(), raster.begin(), raster.end(),
                        std::back_inserter(extra));
    EXPECT_EQ(missing, std::vector<Pixel>{});
    EXPECT_EQ(extra, std::vector<Pixel>{});
  }
}

}  // namespace
