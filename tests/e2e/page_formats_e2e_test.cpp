// The page file that the built program spools for each page format of the emulated printer,
// read back with libtiff and libpng: one bilevel page of A4 at the job's resolution (tiff-g3 as
// TIFF Class F), every row decodable, with ink on it (the title and the footer rule of the
// page); or one PDF or PostScript page.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/job_file.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"
#include "tests/support/tiff_pages.h"

namespace {

namespace fs = std::filesystem;

// The one page file (CP_XXXX.tmp1) a run left in the temporary folder, or "" when there is not
// exactly one.
fs::path OnlyPageFile(const mctest::TempRoot& root) {
  const std::vector<fs::path> pages = mctest::FilesEndingWith(root / "Temp", ".tmp1");
  return pages.size() == 1 ? pages[0] : fs::path();
}

// Prints the default job (portrait A4) at `y_resolution` on a printer of `format`; the page file.
fs::path PrintOnePage(const mctest::TempRoot& root, const std::string& format,
                      std::int16_t y_resolution) {
  mctest::AddPrinter(root.path(), "Fax1", format);
  mctest::Job job;
  job.y_resolution = y_resolution;
  mctest::WriteBytes(root / "AppData" / "Fax1-FAX_INFO.dat", job.Bytes());
  const mctest::ProgramResult r =
      mctest::RunProgram("makecover", {"Fax1!VZ", "5220DX", "(FAX)", "Driver"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out + r.err, "");
  return OnlyPageFile(root);
}

TEST(PageFormatsE2e, FaxTiffPagesAreOneBilevelA4PageAtTheJobsResolution) {
  struct Case {
    const char* format;
    std::int16_t y_resolution;
    std::uint32_t width, height;  // 2100 x 2970 tenths of a millimetre
    float x_res, y_res;
    std::uint16_t compression;
  };
  const Case cases[] = {
      {"tiff-g4", 200, 1653, 2338, 200, 200, COMPRESSION_CCITTFAX4},
      // Class F: fax rows of 1728 pixels at 204 dpi, 196 or 98 lines per inch.
      {"tiff-g3", 200, 1728, 2291, 204, 196, COMPRESSION_CCITTFAX3},
      {"tiff-g3", 98, 1728, 1145, 204, 98, COMPRESSION_CCITTFAX3},
      // Fine mode: drawn at 196 lines per inch, every row sent twice.
      {"tiff-g4", 392, 1620, 2291 * 2, 196, 392, COMPRESSION_CCITTFAX4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " at " + std::to_string(c.y_resolution));
    const mctest::TempRoot root;
    const fs::path page = PrintOnePage(root, c.format, c.y_resolution);
    ASSERT_FALSE(page.empty()) << "not exactly one page file";
    const std::vector<mctest::TiffPage> pages = mctest::ReadTiff(page);
    ASSERT_EQ(pages.size(), 1u);
    const mctest::TiffPage& p = pages[0];
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.bits, 1);
    EXPECT_EQ(p.samples, 1);
    EXPECT_EQ(p.photometric, PHOTOMETRIC_MINISWHITE);
    EXPECT_EQ(p.compression, c.compression);
    if (c.compression == COMPRESSION_CCITTFAX3) {
      EXPECT_EQ(p.group3_options, 0u);  // 1-D
    }
    EXPECT_EQ(p.unit, RESUNIT_INCH);
    EXPECT_FLOAT_EQ(p.x_res, c.x_res);
    EXPECT_FLOAT_EQ(p.y_res, c.y_res);
    EXPECT_TRUE(p.decodes);
    EXPECT_GT(mctest::InkRows(p), 0u);
  }
}

TEST(PageFormatsE2e, APngPageIsOneBlackAndWhiteA4ImageAtTheJobsResolution) {
  struct Case {
    std::int16_t y_resolution;
    std::uint32_t width, height;
  };
  const Case cases[] = {{200, 1653, 2338}, {392, 1620, 2291}};
  for (const Case& c : cases) {
    SCOPED_TRACE("png at " + std::to_string(c.y_resolution));
    const mctest::TempRoot root;
    const fs::path page = PrintOnePage(root, "png", c.y_resolution);
    ASSERT_FALSE(page.empty()) << "not exactly one page file";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, page.c_str()), 0) << image.message;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    // Read as grey: a page of a bilevel printer holds black and white only, and some black.
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0)
        << image.message;
    EXPECT_TRUE(
        std::all_of(pixels.begin(), pixels.end(), [](png_byte b) { return b == 0 || b == 255; }));
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](png_byte b) { return b == 0; }));
  }
}

TEST(PageFormatsE2e, PdfAndPsJobsAreOneWholeDocumentOfOnePage) {
  struct Case {
    const char* format;
    const char* starts;
    const char* page_mark;
    const char* ends;
    std::vector<std::string> text_of;  // a program that prints the page's text; the page follows
  };
  const Case cases[] = {
      {"pdf", "%PDF-", "/Type /Page ", "%%EOF\n", {"/usr/bin/pdftotext"}},  // "/Type /Pages": tree
      {"ps",
       "%!PS-Adobe-3.0\n",
       "\n%%Page: ",
       "%%EOF\n",
       {"/usr/bin/gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=txtwrite",
        "-sOutputFile=-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const mctest::TempRoot root;
    const fs::path page = PrintOnePage(root, c.format, 196);
    ASSERT_FALSE(page.empty()) << "not exactly one page file";
    const std::string text = mctest::ReadWholeFile(page);
    EXPECT_EQ(text.rfind(c.starts, 0), 0u);
    const std::string ends = c.ends;
    EXPECT_TRUE(text.size() > ends.size() &&
                text.compare(text.size() - ends.size(), ends.size(), ends) == 0);
    const std::size_t first = text.find(c.page_mark);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(text.find(c.page_mark, first + 1), std::string::npos);
    // What was drawn is on the page: the style's title, read back by an independent tool.
    std::vector<std::string> args(c.text_of.begin() + 1, c.text_of.end());
    args.push_back(page.string());
    if (c.text_of[0].ends_with("pdftotext")) args.push_back("-");
    const mctest::ProgramResult extracted = mctest::RunProgram(c.text_of[0], args);
    EXPECT_EQ(extracted.exit_code, 0) << extracted.err;
    EXPECT_NE(extracted.out.find("FAX"), std::string::npos) << extracted.out;
  }
}

}  // namespace
