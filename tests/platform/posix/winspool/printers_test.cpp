/*
 * Checks the printer calls against a printers.ini written for each test: which names open, what
 * settings a printer reports, and how a caller's changes are merged. The fixture writes the file
 * and reloads the machine, and a test then opens a printer and passes the handle to
 * DocumentPropertiesA. That call is used in three ways: without buffers it gives the size needed,
 * with DM_OUT_BUFFER it writes the settings, and with DM_IN_BUFFER it takes the caller's. The
 * merge tests chain them, changing the reported settings and handing them back.
 */
#include "platform/posix/winspool/printers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix/base/last_error.h"
#include "tests/support/temp_root.h"

namespace {

using namespace plat;

// Fax1 names only a driver, so whatever else it reports is a default. Colour Fax sets the other
// values and gives its paper as a code without dimensions.
constexpr char kPrinters[] =
    "[Fax1]\n"
    "Driver=VZ 5220DX (FAX) Driver\n"
    "[Colour Fax]\n"
    "PaperSize=1\n"
    "Orientation=2\n"
    "YResolution=200\n"
    "Color=1\n";

class PrintersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(root_ / "printers.ini") << kPrinters;
    // Must follow the write, because the machine is to see the new file.
    root_.Reload();
  }

  // Gives null when opening fails, after recording the failure; an ASSERT can't be used in a
  // function that returns a value.
  HANDLE Open(const char* name) {
    HANDLE printer = nullptr;
    EXPECT_EQ(posix::OpenPrinterA(name, &printer, nullptr), TRUE) << name;
    return printer;
  }

  // A settings buffer of the size the driver reports.
  static std::vector<unsigned char> Buffer(HANDLE printer) {
    const LONG size = posix::DocumentPropertiesA(nullptr, printer, "x", nullptr, nullptr, 0);
    EXPECT_GE(size, static_cast<LONG>(sizeof(DEVMODEA)));
    // The 0xCC fill makes bytes the driver leaves unwritten stand out. An error result below zero
    // becomes an empty buffer instead of a huge unsigned size.
    return std::vector<unsigned char>(static_cast<std::size_t>(size > 0 ? size : 0), 0xCC);
  }
  // The view points into the vector, so it holds only as long as the vector lives and isn't
  // resized.
  static DEVMODEA* AsDevMode(std::vector<unsigned char>& bytes) {
    return reinterpret_cast<DEVMODEA*>(bytes.data());
  }

  mctest::TempRoot root_;
};

TEST_F(PrintersTest, OpensOnlyListedPrinters) {
  // Starts as non-null so that the check below proves a failed open clears the handle.
  HANDLE printer = reinterpret_cast<HANDLE>(1);
  EXPECT_EQ(posix::OpenPrinterA("Fax2", &printer, nullptr), FALSE);
  EXPECT_EQ(printer, nullptr);
  EXPECT_EQ(posix::LastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  EXPECT_EQ(posix::OpenPrinterA(nullptr, &printer, nullptr), FALSE);

  printer = Open("FAX1");  // names fold case
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(posix::ClosePrinter(printer), TRUE);
  // A closed handle is refused from then on, both by a second close and by DocumentPropertiesA.
  EXPECT_EQ(posix::ClosePrinter(printer), FALSE);
  EXPECT_LT(posix::DocumentPropertiesA(nullptr, printer, "Fax1", nullptr, nullptr, 0), 0);

  // With no printer file there are no printers, so a name that opened before now fails.
  std::filesystem::remove(root_ / "printers.ini");
  root_.Reload();
  EXPECT_EQ(posix::OpenPrinterA("Fax1", &printer, nullptr), FALSE);
}

TEST_F(PrintersTest, ReportsSettingsFromPrinterFile) {
  // Paper sizes are in tenths of a millimetre: A4 is 2100 x 2970, and Letter, 8.5 x 11 inches, is
  // 8.5 * 254 = 2159 by 11 * 254 = 2794.
  struct Case {
    const char* printer;
    DWORD extra_fields;
    short orientation, paper_size, width, length, y_resolution;
  } cases[] = {
      {"Fax1", 0, 1, 9, 2100, 2970, 196},               // every default
      {"colour fax", DM_COLOR, 2, 1, 2159, 2794, 200},  // Letter from its code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    HANDLE printer = Open(c.printer);
    std::vector<unsigned char> bytes = Buffer(printer);
    EXPECT_EQ(bytes.size(), sizeof(DEVMODEA) + 8);
    ASSERT_EQ(posix::DocumentPropertiesA(nullptr, printer, c.printer, AsDevMode(bytes), nullptr,
                                         DM_OUT_BUFFER),
              IDOK);
    const DEVMODEA& dm = *AsDevMode(bytes);
    EXPECT_EQ(dm.dmSpecVersion, 0x401);
    EXPECT_EQ(dm.dmSize, 156);
    EXPECT_EQ(dm.dmDriverExtra, 8);
    // Compares the whole mask, so a field reported in excess fails as well. DM_COLOR may appear
    // only for the printer with Color=1.
    EXPECT_EQ(dm.dmFields, DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH |
                               DM_YRESOLUTION | DM_PRINTQUALITY | c.extra_fields);
    EXPECT_EQ(dm.dmOrientation, c.orientation);
    EXPECT_EQ(dm.dmPaperSize, c.paper_size);
    EXPECT_EQ(dm.dmPaperWidth, c.width);
    EXPECT_EQ(dm.dmPaperLength, c.length);
    EXPECT_EQ(dm.dmYResolution, c.y_resolution);
    // Holds for the colour printer too: Color=1 offers colour but does not switch it on.
    EXPECT_EQ(dm.dmColor, DMCOLOR_MONOCHROME);
    EXPECT_EQ(bytes.back(), 0);  // private bytes written too
    posix::ClosePrinter(printer);
  }
  HANDLE printer = Open("colour FAX");
  std::vector<unsigned char> bytes = Buffer(printer);
  posix::DocumentPropertiesA(nullptr, printer, "x", AsDevMode(bytes), nullptr, DM_OUT_BUFFER);
  // The name is spelled as in the printer file, not as it was given to OpenPrinterA or to this
  // call.
  EXPECT_STREQ(reinterpret_cast<const char*>(AsDevMode(bytes)->dmDeviceName), "Colour Fax");
  posix::ClosePrinter(printer);
}

// The printer's settings, changed as a caller does, then merged by the driver.
TEST_F(PrintersTest, MergesWhatAFaxDriverAccepts) {
  // Resolutions go to the nearest one offered: 300 is 92 from 392 but 100 from 200, so 392 wins,
  // and 147 is 49 from both 98 and 196, so the lower is taken. The print quality follows the
  // resolution except that 392 gives 196. A known paper code without dimensions gets its own; a
  // code whose dimensions disagree turns into the custom code 256; an unknown code without a size,
  // or a custom size that is too small, falls back to A4. Landscape does not swap width and
  // length.
  struct Case {
    const char* what;
    const char* printer;
    DWORD fields;  // 0: the fields the driver reported
    short orientation, paper_size, width, length, y_resolution, color;
    short want_orientation, want_paper, want_width, want_length, want_y, want_quality, want_color;
  } cases[] = {
      {"A4 200 portrait", "Fax1", 0, 1, 9, 2100, 2970, 200, 1, 1, 9, 2100, 2970, 200, 200, 1},
      {"landscape", "Fax1", 0, 2, 9, 2100, 2970, 200, 1, 2, 9, 2100, 2970, 200, 200, 1},
      {"orientation 0 is landscape", "Fax1", 0, 0, 9, 2100, 2970, 196, 1, 2, 9, 2100, 2970, 196,
       196, 1},
      {"392 drawn at 196", "Fax1", 0, 1, 9, 2100, 2970, 392, 1, 1, 9, 2100, 2970, 392, 196, 1},
      {"Letter by code alone", "Fax1", 0, 1, 1, 0, 0, 98, 1, 1, 1, 2159, 2794, 98, 98, 1},
      {"Legal by code alone", "Fax1", 0, 1, 5, 0, 0, 98, 1, 1, 5, 2159, 3556, 98, 98, 1},
      {"custom size", "Fax1", 0, 1, DMPAPER_USER, 2000, 2500, 196, 1, 1, 256, 2000, 2500, 196, 196,
       1},
      {"A4 code with other size", "Fax1", 0, 1, 9, 2000, 2500, 196, 1, 1, 256, 2000, 2500, 196, 196,
       1},
      {"unknown code, no size", "Fax1", 0, 1, 8, 0, 0, 196, 1, 1, 9, 2100, 2970, 196, 196, 1},
      {"custom too small", "Fax1", 0, 1, DMPAPER_USER, 50, 50, 196, 1, 1, 9, 2100, 2970, 196, 196,
       1},
      {"300 to nearest", "Fax1", 0, 1, 9, 2100, 2970, 300, 1, 1, 9, 2100, 2970, 392, 196, 1},
      {"147 ties to lower", "Fax1", 0, 1, 9, 2100, 2970, 147, 1, 1, 9, 2100, 2970, 98, 98, 1},
      {"0 to lowest", "Fax1", 0, 1, 9, 2100, 2970, 0, 1, 1, 9, 2100, 2970, 98, 98, 1},
      {"unnamed fields kept", "Fax1", DM_ORIENTATION, 2, 1, 0, 0, 98, 1, 2, 9, 2100, 2970, 196, 196,
       1},
      {"colour when offered", "Colour Fax", 0, 2, 1, 2159, 2794, 200, 2, 2, 1, 2159, 2794, 200, 200,
       2},
      {"colour not offered", "Fax1", DM_COLOR | DM_YRESOLUTION, 1, 9, 0, 0, 200, 2, 1, 9, 2100,
       2970, 200, 200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLE printer = Open(c.printer);
    std::vector<unsigned char> current = Buffer(printer);
    // A separate output buffer, still full of 0xCC, so the values checked below can only come from
    // the merge.
    std::vector<unsigned char> merged = Buffer(printer);
    posix::DocumentPropertiesA(nullptr, printer, c.printer, AsDevMode(current), nullptr,
                               DM_OUT_BUFFER);
    DEVMODEA* dm = AsDevMode(current);
    // All values are set below whatever the mask says. In the row naming only DM_ORIENTATION, the
    // Letter code and 98 are therefore present but must be ignored, leaving A4 and 196.
    if (c.fields != 0) dm->dmFields = c.fields;
    dm->dmOrientation = c.orientation;
    dm->dmPaperSize = c.paper_size;
    dm->dmPaperWidth = c.width;
    dm->dmPaperLength = c.length;
    dm->dmYResolution = c.y_resolution;
    dm->dmColor = c.color;
    ASSERT_EQ(posix::DocumentPropertiesA(nullptr, printer, c.printer, AsDevMode(merged), dm,
                                         DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    const DEVMODEA& out = *AsDevMode(merged);
    EXPECT_EQ(out.dmOrientation, c.want_orientation);
    EXPECT_EQ(out.dmPaperSize, c.want_paper);
    EXPECT_EQ(out.dmPaperWidth, c.want_width);
    EXPECT_EQ(out.dmPaperLength, c.want_length);
    EXPECT_EQ(out.dmYResolution, c.want_y);
    EXPECT_EQ(out.dmPrintQuality, c.want_quality);
    EXPECT_EQ(out.dmColor, c.want_color);
    posix::ClosePrinter(printer);
  }
}

TEST_F(PrintersTest, RefusesBadBuffersAndKeepsPrinterUnchanged) {
  HANDLE printer = Open("Fax1");
  std::vector<unsigned char> bytes = Buffer(printer);
  DEVMODEA* dm = AsDevMode(bytes);
  // Each mode flag needs its buffer: output without one, input without one, and then a null
  // printer are all refused with a negative result.
  EXPECT_LT(posix::DocumentPropertiesA(nullptr, printer, "Fax1", nullptr, nullptr, DM_OUT_BUFFER),
            0);
  EXPECT_LT(posix::DocumentPropertiesA(nullptr, printer, "Fax1", dm, nullptr,
                                       DM_IN_BUFFER | DM_OUT_BUFFER),
            0);
  EXPECT_LT(posix::DocumentPropertiesA(nullptr, nullptr, "Fax1", dm, nullptr, DM_OUT_BUFFER), 0);

  // Fills in valid settings first, so that the size is the only thing wrong with the copy below.
  posix::DocumentPropertiesA(nullptr, printer, "Fax1", dm, nullptr, DM_OUT_BUFFER);
  DEVMODEA too_short = *dm;
  // The device name takes 32 bytes and the four 16-bit members after it 8 more, so dmFields starts
  // at byte 40, just outside this size.
  too_short.dmSize = 40;  // ends before dmFields
  EXPECT_LT(posix::DocumentPropertiesA(nullptr, printer, "Fax1", dm, &too_short,
                                       DM_IN_BUFFER | DM_OUT_BUFFER),
            0);

  // A merge without an output buffer succeeds, and is not remembered by the printer.
  dm->dmYResolution = 98;
  EXPECT_EQ(posix::DocumentPropertiesA(nullptr, printer, "Fax1", nullptr, dm, DM_IN_BUFFER), IDOK);
  posix::DocumentPropertiesA(nullptr, printer, "Fax1", dm, nullptr, DM_OUT_BUFFER);
  EXPECT_EQ(dm->dmYResolution, 196);
  posix::ClosePrinter(printer);
}

}  // namespace
