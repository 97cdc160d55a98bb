// The tiff-g3 pages of the built program as a fax machine prints them. Class F rows are 204 dpi
// at both fax resolutions, so a page at 98 lines per inch is the page at 196 with every other
// row: each text line, rule and the logo has the same ink box across and half of it down. A page
// longer than the Class F length is reduced, and nothing of it is lost on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/posix/faxdrv/class_f_layout.h"
#include "tests/support/fax_job.h"
#include "tests/support/temp_root.h"
#include "tests/support/tiff_pages.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A page's pixels, true for ink; empty when the file does not read.
struct InkPage {
  int width = 0;
  int height = 0;
  std::vector<std::vector<bool>> rows;
  bool ink(int x, int y) const { return rows[y][x]; }
};

InkPage ReadInk(const fs::path& path) {
  const std::vector<mctest::TiffPage> pages = mctest::ReadTiff(path);
  if (pages.empty() || !pages[0].decodes) return {};
  const mctest::TiffPage& tiff = pages[0];
  InkPage page;
  page.width = static_cast<int>(tiff.width);
  page.height = static_cast<int>(tiff.rows.size());
  for (const std::vector<unsigned char>& row : tiff.rows) {
    std::vector<bool> pixels(tiff.width);
    for (std::uint32_t x = 0; x < tiff.width; ++x)
      pixels[x] = (row[x / 8] & (0x80 >> (x % 8))) != 0;
    page.rows.push_back(std::move(pixels));
  }
  return page;
}

// A box of pixels, [left, right) x [top, bottom).
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  long pixels = 0;  // of ink, for an ink box
  bool empty() const { return left >= right || top >= bottom; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.left << ", " << b.right << ") x [" << b.top << ", " << b.bottom << ")";
}

// The smallest box holding the ink of `page` inside `within` and outside every box of `leave`.
Box InkBox(const InkPage& page, Box within, const std::vector<Box>& leave = {}) {
  within = {std::max(within.left, 0), std::max(within.top, 0), std::min(within.right, page.width),
            std::min(within.bottom, page.height)};
  Box ink{page.width, page.height, 0, 0};
  for (int y = within.top; y < within.bottom; ++y) {
    for (int x = within.left; x < within.right; ++x) {
      if (!page.ink(x, y)) continue;
      if (std::any_of(leave.begin(), leave.end(), [&](const Box& b) { return b.contains(x, y); }))
        continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
             std::max(ink.bottom, y + 1), ink.pixels + 1};
    }
  }
  return ink;
}

// What one drawing call covers, in the drawn page's pixels.
struct Drawn {
  std::string what;  // the text, "rule" or "logo"
  Box box;
  bool rule = false;
  bool text = false;
  bool centred = false;
  int font_height = 0;  // lfHeight of a text's font
};

// The text lines, rules and bitmaps of a `records` page, in drawing order.
std::vector<Drawn> DrawnItems(const fs::path& records) {
  std::vector<Drawn> items;
  std::ifstream in(records);
  for (std::string line; std::getline(in, line);) {
    const json r = json::parse(line);
    const std::string op = r["op"];
    if (op == "TextOut") {
      const int cx = r["cx"], x = r["x"], y = r["y"];
      const int left = (r["align"].get<int>() & 6) == 6 ? x - cx / 2 : x;  // TA_CENTER or TA_LEFT
      items.push_back({r["text"],
                       {left, y, left + cx, y + r["cy"].get<int>()},
                       false,
                       true,
                       left != x,
                       r["font"]["height"].get<int>()});
    } else if (op == "Line") {
      const int half = r["penWidth"].get<int>() / 2;
      const int x1 = r["x1"], x2 = r["x2"], y1 = r["y1"], y2 = r["y2"];
      items.push_back({"rule",
                       {std::min(x1, x2) - half, std::min(y1, y2) - half,
                        std::max(x1, x2) + half + 1, std::max(y1, y2) + half + 1},
                       true});
    } else if (op == "StretchBlt") {
      const int x = r["x"], y = r["y"];
      items.push_back({"logo", {x, y, x + r["w"].get<int>(), y + r["h"].get<int>()}});
    }
  }
  return items;
}

// `box` of the drawn page on the Class F page, a pixel wider on either side.
Box OnClassF(const Box& box, const plat::posix::ClassFLayout& layout) {
  auto across = [&](int x) { return static_cast<int>(x * layout.scale_x + layout.offset_x); };
  auto down = [&](int y) { return static_cast<int>(y * layout.scale_y); };
  return {across(box.left) - 1, down(box.top), across(box.right) + 1, down(box.bottom)};
}

// Where each item of the job printed at `resolution` has its ink on the tiff-g3 page.
struct ClassFPage {
  std::vector<Drawn> items;
  std::vector<Box> ink;  // per item
  Box whole;             // of all the page's ink
};

ClassFPage PrintClassFPage(const mctest::TempRoot& root, int resolution, const std::string& paper) {
  ClassFPage result;
  const std::vector<fs::path> records =
      mctest::PrintFaxJob(root, {.format = "records", .paper = paper, .resolution = resolution});
  const std::vector<fs::path> pages =
      mctest::PrintFaxJob(root, {.format = "tiff-g3", .paper = paper, .resolution = resolution});
  EXPECT_EQ(records.size(), 1u);
  EXPECT_EQ(pages.size(), 1u);
  if (records.size() != 1 || pages.size() != 1) return result;
  const InkPage page = ReadInk(pages[0]);
  EXPECT_GT(page.height, 0);
  std::ifstream in(records[0]);
  std::string start;
  std::getline(in, start);
  std::getline(in, start);
  const json s = json::parse(start);
  const plat::posix::ClassFLayout layout = plat::posix::LayOutClassF(
      {.width = s["width"], .height = s["height"], .dpi_x = s["dpiX"], .dpi_y = s["dpiY"]});
  result.items = DrawnItems(records[0]);
  std::vector<Box> rules;
  for (const Drawn& item : result.items) {
    if (item.rule) rules.push_back(OnClassF(item.box, layout));
  }
  for (const Drawn& item : result.items) {
    // A text line's cell may reach into a rule below it: the rule's ink is the rule's. Its
    // glyphs are measured on the fax rows, not as the records page measured them: a tenth of
    // its width more room on either side.
    Box region = OnClassF(item.box, layout);
    if (item.text) {
      const int room = (region.right - region.left) / 10;
      region.left -= room;
      region.right += room;
    }
    result.ink.push_back(item.rule ? InkBox(page, region) : InkBox(page, region, rules));
  }
  result.whole = InkBox(page, {0, 0, page.width, page.height});
  return result;
}

// Class F rows are 204 dpi at both resolutions: drawn at 98 and at 196 dpi, each text line,
// rule and the logo lands in the same columns, and in half the rows, within a pixel. Where the
// layout's whole-pixel font heights are not in that proportion (the comment: 37 pixels at 98,
// 75 at 196), the text line keeps its start (or centre), and its width follows the heights.
// Its glyphs have the ink of the 196-dpi glyphs in half the rows.
TEST(ClassFPagesE2e, AStandardResolutionPageIsTheFinePageWithEveryOtherRow) {
  const mctest::TempRoot root;
  const ClassFPage fine = PrintClassFPage(root, 196, "A4");
  const ClassFPage standard = PrintClassFPage(root, 98, "A4");
  ASSERT_EQ(standard.items.size(), fine.items.size());
  ASSERT_GE(fine.items.size(), 18u);  // the title, 4 rules, the comment, 11 text lines, the logo
  for (std::size_t i = 0; i < fine.items.size(); ++i) {
    const Drawn& item = fine.items[i];
    SCOPED_TRACE(item.what);
    const Box& f = fine.ink[i];
    const Box& s = standard.ink[i];
    ASSERT_FALSE(f.empty());
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(s.top, f.top / 2.0, 1) << s << " against " << f;
    EXPECT_NEAR(s.bottom, f.bottom / 2.0, 1) << s << " against " << f;
    if (!item.text || 2 * standard.items[i].font_height == item.font_height) {
      EXPECT_NEAR(s.left, f.left, 1) << s << " against " << f;
      EXPECT_NEAR(s.right, f.right, 1) << s << " against " << f;
    } else {
      EXPECT_NEAR(item.centred ? s.left + s.right : 2 * s.left,
                  item.centred ? f.left + f.right : 2 * f.left, 2)
          << s << " against " << f;
      const double heights = 2.0 * standard.items[i].font_height / item.font_height;
      EXPECT_NEAR(s.right - s.left, (f.right - f.left) * heights, 0.01 * (f.right - f.left))
          << s << " against " << f;
    }
    if (!item.text) continue;
    const double ink = static_cast<double>(s.pixels) / static_cast<double>(f.pixels);
    EXPECT_GT(ink, 0.4) << s.pixels << " pixels of ink against " << f.pixels;
    EXPECT_LT(ink, 0.6) << s.pixels << " pixels of ink against " << f.pixels;
  }
}

// A Legal page is longer than a fax receiver prints unreduced: on tiff-g3 it is reduced evenly
// to the Class F length, and all of it is there, as on the tiff-g4 page of the same job: every
// text line has ink, and the rules, the logo and the page's ink as a whole land where the
// reduction takes them (text, rasterised smaller, may end a few pixels from its scaled place).
TEST(ClassFPagesE2e, ALegalPageIsReducedWhole) {
  const mctest::TempRoot root;
  const ClassFPage reduced = PrintClassFPage(root, 196, "Legal");
  const std::vector<fs::path> g4 =
      mctest::PrintFaxJob(root, {.format = "tiff-g4", .paper = "Legal", .resolution = 196});
  ASSERT_EQ(g4.size(), 1u);
  const InkPage full = ReadInk(g4[0]);
  ASSERT_EQ(full.height, 2744);  // 14 inches at 196 dpi
  const plat::posix::ClassFLayout layout = plat::posix::LayOutClassF(
      {.width = full.width, .height = full.height, .dpi_x = 196, .dpi_y = 196});
  ASSERT_LT(layout.scale_y, 0.84);
  auto scaled = [&](const Box& b) {
    return Box{static_cast<int>(std::lround(b.left * layout.scale_x + layout.offset_x)),
               static_cast<int>(std::lround(b.top * layout.scale_y)),
               static_cast<int>(std::lround(b.right * layout.scale_x + layout.offset_x)),
               static_cast<int>(std::lround(b.bottom * layout.scale_y))};
  };
  ASSERT_GE(reduced.items.size(), 18u);
  for (std::size_t i = 0; i < reduced.items.size(); ++i) {
    const Drawn& item = reduced.items[i];
    SCOPED_TRACE(item.what);
    const Box& ink = reduced.ink[i];
    ASSERT_FALSE(ink.empty()) << "nothing of it on the reduced page";
    if (item.text) continue;
    const Box want = scaled(InkBox(full, item.box));
    EXPECT_NEAR(ink.left, want.left, 1) << ink << " against " << want;
    EXPECT_NEAR(ink.right, want.right, 1) << ink << " against " << want;
    EXPECT_NEAR(ink.top, want.top, 1) << ink << " against " << want;
    EXPECT_NEAR(ink.bottom, want.bottom, 1) << ink << " against " << want;
  }
  // The last of it is the sender block's last line, near the foot of the page.
  const Box whole = scaled(InkBox(full, {0, 0, full.width, full.height}));
  EXPECT_GT(whole.bottom, 2000);
  EXPECT_NEAR(reduced.whole.bottom, whole.bottom, 3) << reduced.whole << " against " << whole;
  EXPECT_NEAR(reduced.whole.top, whole.top, 1) << reduced.whole << " against " << whole;
  EXPECT_NEAR(reduced.whole.left, whole.left, 1) << reduced.whole << " against " << whole;
  EXPECT_NEAR(reduced.whole.right, whole.right, 1) << reduced.whole << " against " << whole;
}

}  // namespace
