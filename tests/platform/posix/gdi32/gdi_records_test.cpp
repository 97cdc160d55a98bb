// Every drawing call on a records printer's page leaves its record, with the device context's
// state as it was drawn with.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/posix/gdi32/gdi_drawing.h"
#include "platform/posix/gdi32/gdi_object.h"
#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/posix/gdi32/gdi_text.h"
#include "tests/platform/posix/gdi32/tiny_page.h"

namespace {

using namespace plat;
using nlohmann::json;

TEST(GdiRecordsTest, EachDrawingCallIsRecordedWithTheStateItDrewWith) {
  mctest::TempRoot root;
  mctest::TinyPage page(root, "Rec");
  HDC dc = page.dc();
  LOGFONTA logfont{};
  logfont.lfHeight = 30;
  logfont.lfWeight = FW_BOLD;
  logfont.lfCharSet = ANSI_CHARSET;
  std::strcpy(logfont.lfFaceName, "Arial");
  HGDIOBJ font = posix::CreateFontIndirectA(&logfont);
  posix::SelectObject(dc, font);
  posix::SetTextAlign(dc, TA_CENTER);
  posix::SetTextColor(dc, 0xFFFFFF);
  SIZE extent{};
  ASSERT_TRUE(posix::GetTextExtentPoint32A(dc, "caf\xE9", 4, &extent));
  ASSERT_TRUE(posix::TextOutA(dc, 80, 10, "caf\xE9!", 4));  // the length counts, not the NUL
  posix::SetBkMode(dc, TRANSPARENT);
  posix::SetTextAlign(dc, TA_LEFT);
  posix::SetTextColor(dc, 0);
  ASSERT_TRUE(posix::TextOutA(dc, 1, 2, "", 0));

  HGDIOBJ pen = posix::CreatePen(PS_SOLID, 4, 0x0000FF);
  posix::SelectObject(dc, pen);
  posix::MoveToEx(dc, 10, 20, nullptr);
  ASSERT_TRUE(posix::LineTo(dc, 140, 20));
  ASSERT_TRUE(posix::LineTo(dc, 140, 70));  // from where the last line ended
  posix::SelectObject(dc, posix::GetStockObject(NULL_BRUSH));
  ASSERT_TRUE(posix::Rectangle(dc, 159, 80, 461, 180));
  posix::SelectObject(dc, posix::GetStockObject(NULL_PEN));
  posix::SelectObject(dc, posix::GetStockObject(BLACK_BRUSH));
  ASSERT_TRUE(posix::Rectangle(dc, 1, 2, 3, 4));

  HDC memory = posix::CreateCompatibleDC(dc);
  HGDIOBJ bitmap = posix::CreateBitmapObject(2, 1, {0, 0xFFFFFF});
  posix::SelectObject(memory, bitmap);
  ASSERT_TRUE(posix::StretchBlt(dc, 100, 0, -20, 10, memory, 0, 0, 2, 1, SRCCOPY));
  EXPECT_FALSE(posix::StretchBlt(dc, 0, 0, 2, 1, memory, 0, 0, 2, 1, 0x00EE0086));
  posix::DeleteDC(memory);
  posix::DeleteObject(bitmap);

  const std::vector<json> records = page.End();
  ASSERT_EQ(records.size(), 11u);
  const json font_record = {{"face", "Arial"}, {"height", 30}, {"weight", 700}, {"charset", 0}};
  EXPECT_EQ(records[2], (json{{"op", "TextOut"},
                              {"x", 80},
                              {"y", 10},
                              {"text", "caf\u00e9"},
                              {"align", 6},
                              {"textColor", 0xFFFFFF},
                              {"bkMode", 2},
                              {"bkColor", 0xFFFFFF},
                              {"font", font_record},
                              {"cx", extent.cx},
                              {"cy", extent.cy}}));
  EXPECT_GT(extent.cx, 0);
  EXPECT_EQ(records[3]["text"], "");
  EXPECT_EQ(records[3]["bkMode"], 1);
  EXPECT_EQ(records[3]["cx"], 0);
  EXPECT_EQ(records[4], (json{{"op", "Line"},
                              {"x1", 10},
                              {"y1", 20},
                              {"x2", 140},
                              {"y2", 20},
                              {"penWidth", 4},
                              {"penColor", 0x0000FF}}));
  EXPECT_EQ(records[5]["x1"], 140);
  EXPECT_EQ(records[5]["y1"], 20);
  EXPECT_EQ(records[5]["y2"], 70);
  EXPECT_EQ(records[6], (json{{"op", "Rectangle"},
                              {"left", 159},
                              {"top", 80},
                              {"right", 461},
                              {"bottom", 180},
                              {"brushColor", nullptr},
                              {"penWidth", 4},
                              {"penColor", 0x0000FF}}));
  EXPECT_EQ(records[7]["brushColor"], 0);
  EXPECT_EQ(records[7]["penColor"], nullptr);
  EXPECT_EQ(records[8], (json{{"op", "StretchBlt"},
                              {"x", 100},
                              {"y", 0},
                              {"w", -20},
                              {"h", 10},
                              {"srcX", 0},
                              {"srcY", 0},
                              {"srcW", 2},
                              {"srcH", 1},
                              {"rop", 13369376}}));
  EXPECT_EQ(records[9]["op"], "EndPage");  // the refused raster operation left no record
  posix::DeleteObject(font);
  posix::DeleteObject(pen);
}

TEST(GdiRecordsTest, APrinterDrawsNothingBetweenPages) {
  mctest::TempRoot root;
  mctest::WriteTinyPrinters(root);
  HDC dc = posix::CreateDCA("WINSPOOL", "Rec", nullptr, nullptr);
  const std::string output = (root / "job.out").string();
  DOCINFOA doc{sizeof(DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
  ASSERT_GT(posix::StartDocA(dc, &doc), 0);
  EXPECT_FALSE(posix::TextOutA(dc, 0, 0, "x", 1));
  EXPECT_FALSE(posix::LineTo(dc, 5, 5));
  EXPECT_FALSE(posix::Rectangle(dc, 0, 0, 5, 5));
  POINT position{};
  posix::MoveToEx(dc, 0, 0, &position);
  EXPECT_EQ(position.x, 0);  // the refused LineTo did not move
  SIZE size{};
  EXPECT_TRUE(posix::GetTextExtentPoint32A(dc, "x", 1, &size));  // measuring needs no page
  posix::EndDoc(dc);
  posix::DeleteDC(dc);
  std::ifstream in(output);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, 2);  // StartDoc, EndDoc
}

}  // namespace
