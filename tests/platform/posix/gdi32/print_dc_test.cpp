/*
 * Runs print jobs through GDI-style calls and checks the device values, the return codes and the
 * bytes that come out. A job has a fixed order: CreateDCA gives a handle for a printer, StartDocA
 * opens a job, StartPage and EndPage enclose the drawing, and EndDoc makes the output appear. The
 * printers come from an ini file that the fixture writes into a temporary root, so a printer name
 * in a test picks a section of that text and with it the format. Tests draw either on the page's
 * cairo context, reached through PrintDcFromHandle, or with GDI calls on the handle. Output is
 * then read back from that root, or from an in-memory file that stands for a printer port.
 */
#include "platform/posix/gdi32/print_dc.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/posix/base/last_error.h"
#include "platform/posix/base/unique_fd.h"
#include "platform/posix/gdi32/gdi_drawing.h"
#include "platform/posix/posix_platform.h"
#include "tests/support/temp_root.h"
#include "tests/support/tiff_pages.h"

namespace {

using namespace plat;
namespace fs = std::filesystem;

// G3, Png and Bw give no YResolution, so their pages come out at the default of 196 dpi, which the
// size checks below rely on. The upper-case TIFF-G3 shows that format names match in any case.
// Jpeg is there to be refused at CreateDCA. Adding a section is harmless, but changing a
// resolution here changes expected sizes further down.
constexpr char kPrinters[] =
    "[G4]\nFormat=tiff-g4\nYResolution=200\n"
    "[G3]\nFormat=TIFF-G3\n"
    "[Png]\nFormat=png\nColor=1\n"
    "[Rec]\nFormat=records\nYResolution=200\n"
    "[Jpeg]\nFormat=jpeg\n"
    "[Bw]\nFormat=png\n"
    "[Pdf]\nFormat=pdf\n"
    "[Ps]\nFormat=ps\n";

// GoogleTest builds a new fixture for each test, so each one starts with its own root holding just
// printers.ini. Several tests count the directory entries and depend on that.
class PrintDcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Reload runs. A named stream still open at that point could leave Reload with a
    // partial file.
    std::ofstream(root_ / "printers.ini") << kPrinters;
    root_.Reload();
  }

  // A null `settings` leaves the printer's own configuration in force. The check is EXPECT because
  // ASSERT cannot be used in a function that returns a value, so after a failure the caller
  // carries on with a null handle.
  HDC Create(const char* printer, const DEVMODEA* settings = nullptr) {
    HDC dc = posix::CreateDCA("WINSPOOL", printer, nullptr, settings);
    EXPECT_NE(dc, nullptr) << printer;
    return dc;
  }

  // A one-page job on `dc` to `output`; `draw` may mark the page.
  template <class Draw>
  void PrintPage(HDC dc, const std::string& output, Draw draw) {
    // The fields are size, document name, output path, data type and flags. The pointer from
    // `output` is borrowed, and the string outlives the whole job here.
    DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
    // A failed ASSERT leaves only this helper, not the test that called it, so later checks in the
    // test still run.
    ASSERT_GT(posix::StartDocA(dc, &doc), 0);
    ASSERT_GT(posix::StartPage(dc), 0);
    draw(*posix::PrintDcFromHandle(dc));
    EXPECT_GT(posix::EndPage(dc), 0);
    EXPECT_GT(posix::EndDoc(dc), 0);
  }
  // Prints a page with no ink, for tests that care about the file and not its content.
  void PrintPage(HDC dc, const std::string& output) {
    PrintPage(dc, output, [](posix::PrintDc&) {});
  }

  std::string Out(const char* name) const { return (root_ / name).string(); }

  mctest::TempRoot root_;
};

// Whole-number edges lie on pixel boundaries, so cairo covers exactly the pixels x to x+w-1 and y
// to y+h-1, with no half-covered grey edge that could tip either way when reduced to black and
// white.
void FillBlack(posix::PrintDc& dc, double x, double y, double w, double h) {
  cairo_set_source_rgb(dc.cairo(), 0, 0, 0);
  cairo_rectangle(dc.cairo(), x, y, w, h);
  cairo_fill(dc.cairo());
}

// Builds A4 settings with lengths in tenths of a millimetre, so 2100 by 2970. The size stays
// upright even for landscape (orientation 2): turning the page is left to the device context. Only
// members flagged in dmFields count as set, so a new member needs its flag as well.
DEVMODEA Settings(short orientation, short y_resolution) {
  DEVMODEA dm{};
  dm.dmSize = sizeof(DEVMODEA);
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_YRESOLUTION;
  dm.dmOrientation = orientation;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmPaperWidth = 2100;
  dm.dmPaperLength = 2970;
  dm.dmYResolution = y_resolution;
  return dm;
}

TEST_F(PrintDcTest, RefusesUnknownDriverPrinterOrFormat) {
  EXPECT_EQ(posix::CreateDCA("DISPLAY", "G4", nullptr, nullptr), nullptr);
  EXPECT_EQ(posix::CreateDCA(nullptr, "G4", nullptr, nullptr), nullptr);
  EXPECT_EQ(posix::CreateDCA("WINSPOOL", "Nobody", nullptr, nullptr), nullptr);
  EXPECT_EQ(posix::CreateDCA("WINSPOOL", "Jpeg", nullptr, nullptr), nullptr);
  // Driver and printer names are matched without regard to case: this finds the WINSPOOL driver
  // and the section G4.
  HDC dc = posix::CreateDCA("winspool", "g4", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(posix::DeleteDC(dc), TRUE);
  // A handle already deleted must be recognised as unknown: a second delete reports FALSE and a
  // capability query gives 0.
  EXPECT_EQ(posix::DeleteDC(dc), FALSE);
  EXPECT_EQ(posix::GetDeviceCaps(dc, HORZRES), 0);
}

// Pixels are tenths of a millimetre times dpi over 254, rounded down: 2100 * 200 / 254 is 1653.5,
// so 1653, and 2970 gives 2338. Landscape swaps the two. A request for 392 still reports a square
// 196 by 196 page, 1620 by 2291, because the doubling of rows happens only in the fax file. The
// physical size equals the printable size, so there are no margins.
TEST_F(PrintDcTest, PageFollowsSettings) {
  struct Case {
    short orientation, y_resolution;
    int width, height, dpi;
  } cases[] = {
      {1, 200, 1653, 2338, 200},
      {2, 200, 2338, 1653, 200},
      {1, 392, 1620, 2291, 196},
      {1, 98, 810, 1145, 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y_resolution);
    const DEVMODEA settings = Settings(c.orientation, c.y_resolution);
    HDC dc = Create("G3", &settings);
    EXPECT_EQ(posix::GetDeviceCaps(dc, HORZRES), c.width);
    EXPECT_EQ(posix::GetDeviceCaps(dc, VERTRES), c.height);
    EXPECT_EQ(posix::GetDeviceCaps(dc, PHYSICALWIDTH), c.width);
    EXPECT_EQ(posix::GetDeviceCaps(dc, PHYSICALHEIGHT), c.height);
    EXPECT_EQ(posix::GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
    EXPECT_EQ(posix::GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
    posix::DeleteDC(dc);
  }
  HDC dc = Create("G3");  // the printer's own settings: A4 portrait at 196
  EXPECT_EQ(posix::GetDeviceCaps(dc, HORZRES), 2100 * 196 / 254);
  posix::DeleteDC(dc);
}

// Drawing calls build their records only for a job that keeps them: one of the records format.
TEST_F(PrintDcTest, OnlyARecordsJobKeepsRecords) {
  // The spelled-out std::pair in the first element fixes the list's element type, and the bare
  // braces after it convert to that type.
  for (const auto& [printer, keeps] :
       {std::pair{"G4", false}, {"G3", false}, {"Png", false}, {"Rec", true}}) {
    SCOPED_TRACE(printer);
    HDC dc = Create(printer);
    // The pointer is used before, during and after the job, which holds only while the handle is
    // not deleted.
    posix::PrintDc* print_dc = posix::PrintDcFromHandle(dc);
    ASSERT_NE(print_dc, nullptr);
    EXPECT_FALSE(print_dc->KeepsRecords());  // no job yet
    PrintPage(dc, Out(printer),
              [&](posix::PrintDc& page) { EXPECT_EQ(page.KeepsRecords(), keeps); });
    EXPECT_FALSE(print_dc->KeepsRecords());  // the job is over
    posix::DeleteDC(dc);
  }
}

// A records file has one JSON object per line. MoveToEx leaves no record of its own: its point
// shows up as x1 and y1 of the line that follows. That makes five lines: StartDoc, StartPage,
// Line, EndPage, EndDoc. No pen is selected, so the line carries the default width 1 and colour 0.
TEST_F(PrintDcTest, RecordsJobReadsBackLineByLine) {
  HDC dc = Create("Rec");
  const std::string output = Out("job.txt");
  PrintPage(dc, output, [&](posix::PrintDc&) {
    posix::MoveToEx(dc, 1, 2, nullptr);
    EXPECT_TRUE(posix::LineTo(dc, 30, 4));
  });
  // Runs before the first file is read, so the checks below also show that a further job leaves
  // the earlier output alone.
  PrintPage(dc, Out("second.txt"));  // the DC serves a further job
  posix::DeleteDC(dc);

  std::ifstream in(output);
  std::vector<nlohmann::json> lines;
  // A line that is not valid JSON makes parse throw, which GoogleTest reports as a failure of this
  // test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], (nlohmann::json{
                          {"op", "StartDoc"}, {"docName", "MAKE COVER PAGE"}, {"output", output}}));
  EXPECT_EQ(
      lines[1],
      (nlohmann::json{
          {"op", "StartPage"}, {"width", 1653}, {"height", 2338}, {"dpiX", 200}, {"dpiY", 200}}));
  EXPECT_EQ(lines[2], (nlohmann::json{{"op", "Line"},
                                      {"x1", 1},
                                      {"y1", 2},
                                      {"x2", 30},
                                      {"y2", 4},
                                      {"penWidth", 1},
                                      {"penColor", 0}}));
  EXPECT_EQ(lines[3], (nlohmann::json{{"op", "EndPage"}}));
  EXPECT_EQ(lines[4], (nlohmann::json{{"op", "EndDoc"}}));
  EXPECT_TRUE(fs::exists(Out("second.txt")));
}

// The tags must describe the rows really stored. At 392 the page is drawn at 196 dpi, 2291 rows
// high, and each row is written twice, giving 4582 rows with a vertical resolution of 392. At 200
// and 98 rows are stored once and both resolutions agree. All rows sit in one strip, hence
// rows_per_strip equals the height.
TEST_F(PrintDcTest, FaxTiffDecodesWithTrueTags) {
  struct Case {
    const char* printer;
    short y_resolution;
    std::uint16_t compression;
    std::uint32_t width, rows;
    float x_res, y_res;
  } cases[] = {
      {"G4", 200, COMPRESSION_CCITTFAX4, 1653, 2338, 200, 200},
      {"G4", 392, COMPRESSION_CCITTFAX4, 1620, 4582, 196, 392},
      {"G4", 98, COMPRESSION_CCITTFAX4, 810, 1145, 98, 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.printer) + " " + std::to_string(c.y_resolution));
    const DEVMODEA settings = Settings(1, c.y_resolution);
    HDC dc = Create(c.printer, &settings);
    const std::string output = Out("fax.tif");
    // Page one is left white; page two has ink at (0..7, 10) and the single pixel (9, 10).
    DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
    ASSERT_GT(posix::StartDocA(dc, &doc), 0);
    for (int page = 0; page < 2; ++page) {
      ASSERT_GT(posix::StartPage(dc), 0);
      // Leaving page one white and marking page two shows that the pages are stored separately and
      // in order.
      if (page == 1) {
        posix::PrintDc& d = *posix::PrintDcFromHandle(dc);
        FillBlack(d, 0, 10, 8, 1);
        FillBlack(d, 9, 10, 1, 1);
      }
      ASSERT_GT(posix::EndPage(dc), 0);
    }
    ASSERT_GT(posix::EndDoc(dc), 0);
    posix::DeleteDC(dc);

    const std::vector<mctest::TiffPage> pages = mctest::ReadTiff(output);
    ASSERT_EQ(pages.size(), 2u);
    for (const mctest::TiffPage& p : pages) {
      EXPECT_EQ(p.compression, c.compression);
      EXPECT_EQ(p.photometric, PHOTOMETRIC_MINISWHITE);
      EXPECT_EQ(p.fill_order, FILLORDER_MSB2LSB);
      EXPECT_EQ(p.bits, 1);
      EXPECT_EQ(p.unit, RESUNIT_INCH);
      EXPECT_EQ(p.x_res, c.x_res);
      EXPECT_EQ(p.y_res, c.y_res);
      EXPECT_EQ(p.width, c.width);
      EXPECT_EQ(p.height, c.rows);
      EXPECT_EQ(p.rows_per_strip, c.rows);
      EXPECT_EQ(p.rows.size(), c.rows);
    }
    EXPECT_EQ(mctest::InkRows(pages[0]), 0u);
    // Page row 10 lands in file row 10 normally and in rows 20 and 21 when rows are doubled, so
    // the number of inked rows equals the repeat.
    const std::uint32_t repeat = c.y_resolution == 392 ? 2 : 1;
    EXPECT_EQ(mctest::InkRows(pages[1]), repeat);
    const auto& inked = pages[1].rows[10 * repeat];
    // With min-is-white a set bit is ink, and the first pixel is the highest bit. Pixels 0 to 7
    // fill the first byte, 0xFF. In the second byte pixel 8 is white and pixel 9 is black, binary
    // 01000000, or 0x40. A swapped bit order or inverted colours would change these values.
    EXPECT_EQ(inked[0], 0xFF);
    EXPECT_EQ(inked[1], 0x40);
    // The last copy of the row must match the first: row 21 against row 20 at 392. With a repeat
    // of 1 this compares the row with itself.
    EXPECT_EQ(pages[1].rows[10 * repeat + repeat - 1], inked);
  }
}

// The jobs of one device context draw on the page surface of its first job: a later job's page
// is the page a fresh device context draws, with no ink of the job before.
TEST_F(PrintDcTest, LaterJobsOfADcDrawOnAWhitePage) {
  const auto dot = [](posix::PrintDc& d) { FillBlack(d, 9, 10, 1, 1); };
  for (const char* printer : {"G4", "G3"}) {
    SCOPED_TRACE(printer);
    HDC fresh = Create(printer);
    PrintPage(fresh, Out("fresh.tif"), dot);
    posix::DeleteDC(fresh);

    HDC dc = Create(printer);
    // The block covers the dot's position and 300 rows around it, so ink carried over into the
    // second job would show up as many extra inked rows.
    PrintPage(dc, Out("first.tif"), [](posix::PrintDc& d) { FillBlack(d, 0, 0, 400, 300); });
    PrintPage(dc, Out("second.tif"), dot);
    posix::DeleteDC(dc);

    const std::vector<mctest::TiffPage> expected = mctest::ReadTiff(Out("fresh.tif"));
    const std::vector<mctest::TiffPage> first = mctest::ReadTiff(Out("first.tif"));
    const std::vector<mctest::TiffPage> second = mctest::ReadTiff(Out("second.tif"));
    ASSERT_EQ(expected.size(), 1u);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // Confirms that the first job really left plenty of ink and that the reference page is not
    // empty. Without this, two blank pages would compare equal and prove nothing.
    EXPECT_GT(mctest::InkRows(first[0]), 100u);
    EXPECT_GT(mctest::InkRows(expected[0]), 0u);
    EXPECT_EQ(second[0].width, expected[0].width);
    // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not the contents
    // of thousands of rows.
    EXPECT_TRUE(second[0].rows == expected[0].rows) << "the later page differs";
  }
}

// Has other TIFF readers judge the file, as ReadTiff might accept something they object to. It
// uses 392, the case with doubled rows. tiffinfo is required, and the test is skipped without it;
// tiff2pdf and identify join in only where installed.
TEST_F(PrintDcTest, FaxTiffPassesIndependentTools) {
  if (std::system("command -v tiffinfo >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "tiffinfo (libtiff-tools) is not installed";
  }
  const DEVMODEA settings = Settings(1, 392);
  HDC dc = Create("G4", &settings);
  const std::string output = Out("fax.tif");
  PrintPage(dc, output, [](posix::PrintDc& d) { FillBlack(d, 100, 100, 300, 40); });
  posix::DeleteDC(dc);

  const std::string log = Out("tools.log");
  // Error output goes to one log that the shell truncates for each command, so a message found
  // there belongs to the command just run. The log must therefore be read inside the loop.
  std::vector<std::string> commands = {"tiffinfo -D '" + output + "' >/dev/null 2>'" + log + "'"};
  if (std::system("command -v tiff2pdf >/dev/null 2>&1") == 0) {
    commands.push_back("tiff2pdf -o /dev/null '" + output + "' >/dev/null 2>'" + log + "'");
  }
  if (std::system("command -v identify >/dev/null 2>&1") == 0) {
    commands.push_back("identify -regard-warnings '" + output + "' >/dev/null 2>'" + log + "'");
  }
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream messages(log);
    const std::string text((std::istreambuf_iterator<char>(messages)), {});
    // A tool can print a warning and still exit with 0, so the exit status alone is not enough:
    // the log must be empty too.
    EXPECT_EQ(text, "");
  }
}

TEST_F(PrintDcTest, PngKeepsColourAndHoldsOnePage) {
  HDC dc = Create("Png");
  const std::string output = Out("page.png");
  DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
  ASSERT_GT(posix::StartDocA(dc, &doc), 0);
  ASSERT_GT(posix::StartPage(dc), 0);
  posix::PrintDc& d = *posix::PrintDcFromHandle(dc);
  cairo_set_source_rgb(d.cairo(), 1, 0, 0);
  cairo_rectangle(d.cairo(), 20, 30, 10, 10);
  cairo_fill(d.cairo());
  ASSERT_GT(posix::EndPage(dc), 0);
  // A PNG file holds a single image, so a second page is refused. The refusal does not spoil the
  // job, as EndDoc still succeeds and the first page is checked below.
  EXPECT_EQ(posix::StartPage(dc), SP_ERROR);
  ASSERT_GT(posix::EndDoc(dc), 0);
  posix::DeleteDC(dc);

  cairo_surface_t* png = cairo_image_surface_create_from_png(output.c_str());
  // cairo hands back a surface in an error state, not null, when loading fails, so the status has
  // to be checked before the pixel data is touched.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 2100 * 196 / 254);
  EXPECT_EQ(cairo_image_surface_get_height(png), 2970 * 196 / 254);
  // Rows are stride bytes apart, which may be more than width times 4, so the row is found in
  // bytes before indexing 32-bit pixels. The mask drops the top byte, which is alpha or unused,
  // and leaves 0xRRGGBB.
  const auto pixel = [&](int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
  };
  // (25, 35) lies inside the red square, which spans 20 to 29 across and 30 to 39 down. (5, 5)
  // lies outside and shows the white background.
  EXPECT_EQ(pixel(25, 35), 0xFF0000u);
  EXPECT_EQ(pixel(5, 5), 0xFFFFFFu);
  cairo_surface_destroy(png);
}

// A symbolic link waiting at the output path must be replaced by the new file. Writing through it
// would overwrite `victim`, so the test checks that its content is still there and that the output
// is no longer a link.
TEST_F(PrintDcTest, ReplacesPlantedSymlinkWithoutFollowingIt) {
  const std::string victim = Out("victim");
  std::ofstream(victim) << "keep";
  const std::string output = Out("job.tif");
  fs::create_symlink(victim, output);

  HDC dc = Create("G4");
  PrintPage(dc, output);
  posix::DeleteDC(dc);

  std::ifstream kept(victim);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "keep");
  EXPECT_FALSE(fs::is_symlink(output));
  struct stat st {};
  // stat follows links, so the mode it reports is that of the output itself only because the path
  // was just shown not to be a link. 0600 means that only the owner can read or write the printed
  // page.
  ASSERT_EQ(::stat(output.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(mctest::ReadTiff(output).size(), 1u);
}

TEST_F(PrintDcTest, OutOfOrderCallsFailAndLeaveNoFile) {
  HDC dc = Create("G4");
  const std::string output = Out("job.tif");
  DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
  DOCINFOA no_output{sizeof(DOCINFOA), "MAKE COVER PAGE", nullptr, nullptr, 0};
  // With no job open, the page calls and EndDoc fail. StartDocA also fails without a DOCINFOA,
  // without an output path on a printer that has no port, and with a null handle.
  EXPECT_EQ(posix::StartPage(dc), SP_ERROR);
  EXPECT_EQ(posix::EndPage(dc), SP_ERROR);
  EXPECT_EQ(posix::EndDoc(dc), SP_ERROR);
  EXPECT_EQ(posix::StartDocA(dc, nullptr), SP_ERROR);
  EXPECT_EQ(posix::StartDocA(dc, &no_output), SP_ERROR);
  EXPECT_EQ(posix::StartDocA(nullptr, &doc), SP_ERROR);

  ASSERT_GT(posix::StartDocA(dc, &doc), 0);
  // A refused call leaves the running job as it was: after this second StartDocA and an EndPage
  // with no page open, StartPage still succeeds, and a repeated StartPage leaves the page's cairo
  // context usable.
  EXPECT_EQ(posix::StartDocA(dc, &doc), SP_ERROR);
  EXPECT_EQ(posix::EndPage(dc), SP_ERROR);
  ASSERT_GT(posix::StartPage(dc), 0);
  EXPECT_EQ(posix::StartPage(dc), SP_ERROR);
  EXPECT_NE(posix::PrintDcFromHandle(dc)->cairo(), nullptr);
  // Deleting the DC mid-job drops the job: nothing at the target, nothing left beside it.
  posix::DeleteDC(dc);
  EXPECT_FALSE(fs::exists(output));
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(root_.path())) {
    // The comparison adds 1 for each entry other than the fixture's ini file, so a temporary file
    // left in the folder would be counted too.
    entries += entry.path().filename() != "printers.ini";
  }
  EXPECT_EQ(entries, 0u);

  // A job whose folder does not exist cannot start.
  dc = Create("G4");
  const std::string nowhere = Out("missing/job.tif");
  DOCINFOA lost{sizeof(DOCINFOA), "MAKE COVER PAGE", nowhere.c_str(), nullptr, 0};
  EXPECT_EQ(posix::StartDocA(dc, &lost), SP_ERROR);
  posix::DeleteDC(dc);
}

// A page whose drawing failed part-way is not the page that was drawn: its job fails and no file
// appears, in any format; the next job on the same device context prints.
TEST_F(PrintDcTest, APageWhoseDrawingFailedIsNeverPublished) {
  struct Fault {
    const char* what;
    void (*inject)(posix::PrintDc& dc);
  };
  const Fault faults[] = {
      // cairo keeps the first error of a context, as it keeps a failed allocation.
      {"a context in an error state", [](posix::PrintDc& dc) { cairo_restore(dc.cairo()); }},
      {"a drawing call that failed", [](posix::PrintDc& dc) { dc.FailJob(); }},
  };
  for (const char* printer : {"G4", "G3", "Png", "Bw", "Pdf", "Ps", "Rec"}) {
    for (const Fault& fault : faults) {
      SCOPED_TRACE(std::string(printer) + ": " + fault.what);
      HDC dc = Create(printer);
      const std::string output = Out("job.out");
      DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
      ASSERT_GT(posix::StartDocA(dc, &doc), 0);
      ASSERT_GT(posix::StartPage(dc), 0);
      FillBlack(*posix::PrintDcFromHandle(dc), 10, 10, 20, 20);
      fault.inject(*posix::PrintDcFromHandle(dc));
      // Drawing goes on after the fault to show that a later call does not clear the failure.
      // EndPage reports it, and so does EndDoc.
      FillBlack(*posix::PrintDcFromHandle(dc), 40, 10, 20, 20);
      EXPECT_EQ(posix::EndPage(dc), SP_ERROR);
      EXPECT_EQ(posix::EndDoc(dc), SP_ERROR);
      std::size_t entries = 0;
      for (const auto& entry : fs::directory_iterator(root_.path())) {
        entries += entry.path().filename() != "printers.ini";
      }
      EXPECT_EQ(entries, 0u) << "a file was left";

      // Uses the same handle, so the failure must end with its job: an error kept in the context
      // or the job mark would make this page fail too.
      PrintPage(dc, output, [](posix::PrintDc& d) { FillBlack(d, 10, 10, 20, 20); });
      EXPECT_TRUE(fs::exists(output));
      // Clears the folder for the next round, whose entry count expects nothing but printers.ini.
      fs::remove(output);
      posix::DeleteDC(dc);
    }
  }
}

// A job that names no output file goes to the printer's port, written there only when the job
// ends whole; a printer without a port refuses such a job.
TEST_F(PrintDcTest, APortGetsOnlyWholeJobsAndAPrinterWithoutOneRefusesThem) {
  // An in-memory file stands for the port, so its size shows when bytes arrive. Being declared
  // first, it is destroyed after `with_ports`, which keeps the descriptor open as long as the
  // machine set up below refers to it.
  const posix::UniqueFd port(::memfd_create("port", MFD_CLOEXEC));
  ASSERT_GE(port.get(), 0);
  const auto port_size = [&] {
    struct stat st {};
    EXPECT_EQ(::fstat(port.get(), &st), 0);
    return st.st_size;
  };
  posix::Machine machine = root_.machine();
  // Both printers share one descriptor, so their jobs follow each other in the same file. The keys
  // differ in case from the sections Rec and Pdf and must still match. G4 gets no port.
  machine.ports = {{"rec", port.get()}, {"PDF", port.get()}};
  const posix::ScopedMachine with_ports(machine);

  HDC g4 = Create("G4");
  DOCINFOA to_port{sizeof(DOCINFOA), "MAKE COVER PAGE", nullptr, nullptr, 0};
  // Resets the last error so that the check below cannot pass on a value left by an earlier call.
  posix::SetError(ERROR_SUCCESS);
  EXPECT_EQ(posix::StartDocA(g4, &to_port), SP_ERROR);
  EXPECT_EQ(posix::GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  posix::DeleteDC(g4);

  // Carries the port's size from one printer to the next, so the failed Pdf job is compared with
  // the size after the Rec job, not with zero.
  off_t written = 0;
  for (const char* printer : {"Rec", "Pdf"}) {
    SCOPED_TRACE(printer);
    HDC dc = Create(printer);
    // A job that fails leaves the port as it was.
    ASSERT_GT(posix::StartDocA(dc, &to_port), 0);
    ASSERT_GT(posix::StartPage(dc), 0);
    posix::PrintDcFromHandle(dc)->FailJob();
    EXPECT_EQ(posix::EndPage(dc), SP_ERROR);
    EXPECT_EQ(posix::EndDoc(dc), SP_ERROR);
    EXPECT_EQ(port_size(), written);
    // A whole job reaches it at EndDoc, not before.
    ASSERT_GT(posix::StartDocA(dc, &to_port), 0);
    ASSERT_GT(posix::StartPage(dc), 0);
    FillBlack(*posix::PrintDcFromHandle(dc), 10, 10, 20, 20);
    EXPECT_GT(posix::EndPage(dc), 0);
    // EndPage must send nothing: a page already at the port could not be taken back if the job
    // failed later.
    EXPECT_EQ(port_size(), written);
    EXPECT_GT(posix::EndDoc(dc), 0);
    EXPECT_GT(port_size(), written);
    written = port_size();
    posix::DeleteDC(dc);
  }
  std::string bytes(static_cast<std::size_t>(written), '\0');
  // pread reads from offset 0 whatever the descriptor's current position, which the writes have
  // moved to the end.
  ASSERT_EQ(::pread(port.get(), bytes.data(), bytes.size(), 0), written);
  const nlohmann::json start = nlohmann::json::parse(bytes.substr(0, bytes.find('\n')));
  EXPECT_EQ(start["op"], "StartDoc");
  EXPECT_TRUE(start["output"].is_null());
  // The PDF header comes directly after the last record line, so the second job was appended
  // whole, with no overwriting and nothing from the failed jobs in between.
  EXPECT_NE(bytes.find("{\"op\":\"EndDoc\"}\n%PDF-"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(root_.path())) {
    EXPECT_EQ(entry.path().filename(), "printers.ini");
  }
}

// EndDoc is called with the page still open and must close it first, so the records show an
// EndPage that the test did not ask for. The output path mixes slashes with backslashes, and the
// file must turn up in the Temp folder, not under a name containing backslashes.
TEST_F(PrintDcTest, EndDocEndsAnOpenPageAndMapsBackslashes) {
  HDC dc = Create("Rec");
  // The folder has to exist beforehand, since StartDocA fails for a path in a missing folder.
  fs::create_directory(root_ / "Temp");
  const std::string windows_style = root_.path().string() + "\\Temp\\CP_0001.tmp1";
  DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", windows_style.c_str(), nullptr, 0};
  ASSERT_GT(posix::StartDocA(dc, &doc), 0);
  ASSERT_GT(posix::StartPage(dc), 0);
  ASSERT_GT(posix::EndDoc(dc), 0);
  posix::DeleteDC(dc);

  std::ifstream in(root_ / "Temp" / "CP_0001.tmp1");
  std::vector<std::string> ops;
  for (std::string line; std::getline(in, line);) {
    ops.push_back(nlohmann::json::parse(line)["op"]);
  }
  EXPECT_EQ(ops, (std::vector<std::string>{"StartDoc", "StartPage", "EndPage", "EndDoc"}));
}

}  // namespace
