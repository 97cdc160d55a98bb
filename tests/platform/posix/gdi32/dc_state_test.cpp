// Device-context state as GDI keeps it: defaults, what SelectObject returns and where each
// kind goes, stock objects, deleting selected objects, GetObjectA.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/posix/base/kernel_object.h"
#include "platform/posix/gdi32/gdi_drawing.h"
#include "platform/posix/gdi32/gdi_object.h"
#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/posix/gdi32/gdi_text.h"
#include "platform/posix/gdi32/print_dc.h"
#include "tests/platform/posix/gdi32/tiny_page.h"

namespace {

using namespace plat;

class DcStateTest : public ::testing::Test {
 protected:
  void SetUp() override { mctest::WriteTinyPrinters(root_); }
  HDC PrinterDc() { return posix::CreateDCA("WINSPOOL", "Fax", nullptr, nullptr); }
  static HBITMAP Bitmap(int width, int height) {
    return posix::CreateBitmapObject(
        width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height)));
  }

  mctest::TempRoot root_;
};

LOGFONTA Font(LONG height, const char* face) {
  LOGFONTA logfont{};
  logfont.lfHeight = height;
  logfont.lfWeight = FW_BOLD;
  std::strncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
  return logfont;
}

const LOGFONTA kArial = Font(20, "Arial");

TEST_F(DcStateTest, NewDeviceContextsStartWithGdiDefaults) {
  HDC printer = PrinterDc();
  HDC memory = posix::CreateCompatibleDC(printer);
  for (HDC dc : {printer, memory}) {
    SCOPED_TRACE(dc == printer ? "printer" : "memory");
    EXPECT_EQ(posix::SetTextColor(dc, 0x123456), 0x000000u);
    EXPECT_EQ(posix::SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(posix::GetTextAlign(dc), TA_LEFT | TA_TOP);
    POINT previous{-1, -1};
    EXPECT_TRUE(posix::MoveToEx(dc, 5, 6, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    EXPECT_EQ(posix::SelectObject(dc, posix::GetStockObject(NULL_BRUSH)),
              posix::GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(posix::SelectObject(dc, posix::GetStockObject(NULL_PEN)),
              posix::GetStockObject(BLACK_PEN));
    EXPECT_EQ(posix::SelectObject(dc, posix::GetStockObject(DEFAULT_GUI_FONT)),
              posix::GetStockObject(SYSTEM_FONT));
  }
  // The default pen is black and one pixel wide.
  LOGPEN pen{};
  ASSERT_EQ(posix::GetObjectA(posix::GetStockObject(BLACK_PEN), sizeof pen, &pen),
            static_cast<int>(sizeof pen));
  EXPECT_EQ(pen.lopnColor, 0x000000u);
  EXPECT_LE(pen.lopnWidth.x, 1);
  EXPECT_TRUE(posix::DeleteDC(memory));
  EXPECT_TRUE(posix::DeleteDC(printer));
}

TEST_F(DcStateTest, SelectObjectReturnsWhatItReplacedInTheSlotOfItsKind) {
  HDC dc = PrinterDc();
  const LOGFONTA logfont = Font(20, "Arial");
  HGDIOBJ font = posix::CreateFontIndirectA(&logfont);
  HGDIOBJ thin = posix::CreatePen(PS_SOLID, 1, 0);
  HGDIOBJ wide = posix::CreatePen(PS_SOLID, 4, 0);
  HGDIOBJ black = posix::GetStockObject(BLACK_BRUSH);
  struct Step {
    HGDIOBJ select, returns;
  } steps[] = {
      {thin, posix::GetStockObject(BLACK_PEN)},
      {font, posix::GetStockObject(SYSTEM_FONT)},
      {black, posix::GetStockObject(WHITE_BRUSH)},
      {wide, thin},  // the font and the brush did not take the pen's slot
      {wide, wide},  // selecting what is selected returns it
      {thin, wide},
      {posix::GetStockObject(WHITE_BRUSH), black},
      {font, font},
  };
  for (const Step& step : steps) EXPECT_EQ(posix::SelectObject(dc, step.select), step.returns);
  // A bitmap goes only into a memory device context.
  HGDIOBJ bitmap = Bitmap(2, 2);
  EXPECT_EQ(posix::SelectObject(dc, bitmap), nullptr);
  posix::DeleteDC(dc);
  for (HGDIOBJ object : {font, thin, wide, bitmap}) EXPECT_TRUE(posix::DeleteObject(object));
}

TEST_F(DcStateTest, StockObjectsAreSharedAndSurviveDeleteObject) {
  HDC dc = PrinterDc();
  for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                    WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    SCOPED_TRACE(index);
    HGDIOBJ stock = posix::GetStockObject(index);
    ASSERT_NE(stock, nullptr);
    EXPECT_TRUE(posix::DeleteObject(stock));
    EXPECT_TRUE(posix::DeleteObject(stock));
    EXPECT_EQ(posix::GetStockObject(index), stock);
    EXPECT_NE(posix::SelectObject(dc, stock), nullptr);  // still alive
  }
  posix::DeleteDC(dc);
  for (int index : {-1, 9, 99}) EXPECT_EQ(posix::GetStockObject(index), nullptr) << index;
  LOGFONTA system{};
  ASSERT_EQ(posix::GetObjectA(posix::GetStockObject(SYSTEM_FONT), sizeof system, &system),
            static_cast<int>(sizeof system));
  EXPECT_STREQ(system.lfFaceName, "System");
}

TEST_F(DcStateTest, DeletingASelectedObjectWaitsUntilItIsReplaced) {
  HDC first = PrinterDc();
  HDC second = PrinterDc();
  HGDIOBJ pen = posix::CreatePen(PS_SOLID, 4, 0);
  ASSERT_NE(posix::SelectObject(first, pen), nullptr);
  EXPECT_TRUE(posix::DeleteObject(pen));
  // Retired: no call takes the handle any more...
  EXPECT_FALSE(posix::DeleteObject(pen));
  EXPECT_EQ(posix::GetObjectA(pen, sizeof(LOGPEN), nullptr), 0);
  EXPECT_EQ(posix::SelectObject(second, pen), nullptr);
  // ...but the device context that holds it gives it back when it is replaced.
  EXPECT_EQ(posix::SelectObject(first, posix::GetStockObject(BLACK_PEN)), pen);
  EXPECT_EQ(posix::FindObject(pen), nullptr);  // and then it is gone
  // Held by two, it goes with the last of them.
  HGDIOBJ font = posix::CreateFontIndirectA(&kArial);
  posix::SelectObject(first, font);
  posix::SelectObject(second, font);
  EXPECT_TRUE(posix::DeleteObject(font));
  posix::SelectObject(first, posix::GetStockObject(SYSTEM_FONT));
  EXPECT_NE(posix::FindObject(font), nullptr);
  posix::DeleteDC(second);
  EXPECT_EQ(posix::FindObject(font), nullptr);
  posix::DeleteDC(first);
}

TEST_F(DcStateTest, MemoryDeviceContextsHoldOneBitmapEach) {
  HDC printer = PrinterDc();
  HDC first = posix::CreateCompatibleDC(printer);
  HDC second = posix::CreateCompatibleDC(nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(posix::CreateCompatibleDC(reinterpret_cast<HDC>(&root_)), nullptr);
  HGDIOBJ bitmap = Bitmap(3, 2);
  HGDIOBJ default_bitmap = posix::SelectObject(first, bitmap);
  ASSERT_NE(default_bitmap, nullptr);
  BITMAP info{};
  ASSERT_EQ(posix::GetObjectA(default_bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmHeight, 1);
  EXPECT_EQ(posix::SelectObject(second, bitmap), nullptr);  // held by the first
  EXPECT_EQ(posix::SelectObject(second, default_bitmap), default_bitmap);
  // Deleted while selected, the bitmap goes with its device context.
  EXPECT_TRUE(posix::DeleteObject(bitmap));
  EXPECT_NE(posix::FindObject(bitmap), nullptr);
  EXPECT_TRUE(posix::DeleteDC(first));
  EXPECT_EQ(posix::FindObject(bitmap), nullptr);
  EXPECT_FALSE(posix::DeleteDC(first));
  EXPECT_EQ(posix::SelectObject(first, posix::GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_TRUE(posix::DeleteDC(second));
  posix::DeleteDC(printer);
}

TEST_F(DcStateTest, GetObjectFillsTheRecordOfEachKind) {
  HGDIOBJ bitmap = Bitmap(5, 3);
  BITMAP info{};
  EXPECT_EQ(posix::GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(posix::GetObjectA(bitmap, sizeof(BITMAP) - 1, &info), 0);
  ASSERT_EQ(posix::GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmType, 0);
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 3);
  EXPECT_EQ(info.bmWidthBytes, 20);
  EXPECT_EQ(info.bmPlanes, 1);
  EXPECT_EQ(info.bmBitsPixel, 32);

  LOGFONTA asked = Font(-42, "Liberation Serif");
  asked.lfCharSet = GREEK_CHARSET;
  HGDIOBJ font = posix::CreateFontIndirectA(&asked);
  LOGFONTA got{};
  ASSERT_EQ(posix::GetObjectA(font, sizeof got, &got), static_cast<int>(sizeof got));
  EXPECT_EQ(std::memcmp(&asked, &got, sizeof got), 0);
  LONG height_only = 0;  // a short buffer takes the front of the LOGFONTA
  EXPECT_EQ(posix::GetObjectA(font, sizeof height_only, &height_only),
            static_cast<int>(sizeof height_only));
  EXPECT_EQ(height_only, -42);

  HGDIOBJ pen = posix::CreatePen(PS_SOLID, 4, 0x0000FF);
  LOGPEN logpen{};
  ASSERT_EQ(posix::GetObjectA(pen, sizeof logpen, &logpen), static_cast<int>(sizeof logpen));
  EXPECT_EQ(logpen.lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(logpen.lopnWidth.x, 4);
  EXPECT_EQ(logpen.lopnColor, 0x0000FFu);

  for (HGDIOBJ object : {bitmap, font, pen}) EXPECT_TRUE(posix::DeleteObject(object));
  EXPECT_EQ(posix::GetObjectA(font, sizeof got, &got), 0);
}

TEST_F(DcStateTest, BadHandlesAndArgumentsFail) {
  HDC dc = PrinterDc();
  HDC gone = PrinterDc();
  posix::DeleteDC(gone);
  int not_an_object = 0;
  HGDIOBJ forged = &not_an_object;
  EXPECT_EQ(posix::CreateFontIndirectA(nullptr), nullptr);
  EXPECT_EQ(posix::CreatePen(7, 1, 0), nullptr);
  EXPECT_EQ(posix::SelectObject(dc, forged), nullptr);
  EXPECT_EQ(posix::SelectObject(dc, nullptr), nullptr);
  EXPECT_EQ(posix::SelectObject(gone, posix::GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_EQ(posix::SelectObject(dc, dc), nullptr);  // a device context is no GDI object
  EXPECT_FALSE(posix::DeleteObject(nullptr));
  EXPECT_FALSE(posix::DeleteObject(forged));
  EXPECT_EQ(posix::GetObjectA(forged, 100, &not_an_object), 0);
  EXPECT_EQ(posix::SetBkMode(dc, 3), 0);
  EXPECT_EQ(posix::SetBkMode(gone, OPAQUE), 0);
  EXPECT_EQ(posix::SetTextColor(gone, 0), 0xFFFFFFFFu);
  EXPECT_EQ(posix::SetTextAlign(gone, TA_CENTER), GDI_ERROR);
  EXPECT_EQ(posix::GetTextAlign(gone), GDI_ERROR);
  EXPECT_FALSE(posix::MoveToEx(gone, 0, 0, nullptr));
  SIZE size{};
  EXPECT_FALSE(posix::GetTextExtentPoint32A(dc, "abc", -1, &size));
  EXPECT_FALSE(posix::GetTextExtentPoint32A(dc, nullptr, 2, &size));
  EXPECT_FALSE(posix::GetTextExtentPoint32A(dc, "abc", 3, nullptr));
  EXPECT_TRUE(posix::GetTextExtentPoint32A(dc, nullptr, 0, &size));
  EXPECT_EQ(posix::SetTextAlign(dc, TA_CENTER), TA_LEFT);
  EXPECT_EQ(posix::SetTextAlign(dc, TA_RIGHT | TA_BOTTOM), TA_CENTER);
  posix::DeleteDC(dc);
}

}  // namespace
