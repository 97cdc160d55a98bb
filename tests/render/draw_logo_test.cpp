// The logo: loaded from LogoPath, sized and placed by LogoScale, LogoPosX and LogoPosY, copied
// with StretchBlt, and left out when its file does not load.
#include "render/draw_logo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixture.h"

namespace mctest {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Ints = std::vector<long long>;

// The calls from LoadImageA on.
std::vector<std::string> LogoOps(const RecordingPlatform& fake) {
  const std::vector<std::string> ops = fake.Ops();
  const auto load = std::find(ops.begin(), ops.end(), "LoadImageA");
  return {load, ops.end()};
}

TEST_F(RenderTest, LogoSizeAndPlace) {
  struct Case {
    const char* name;
    plat::LONG bitmap_width, bitmap_height;
    std::int16_t scale, pos_x, pos_y;
    Ints placed;  // x, y, width, height
  };
  const Case cases[] = {
      {"right edge", 200, 100, 50, 100, 0, {1453, 0, 200, 100}},
      {"centre of the free space", 200, 100, 50, 50, 50, {726, 1119, 200, 100}},
      {"wider than the page", 1700, 100, 50, 50, 0, {-23, 0, 1700, 100}},
      {"negative scale mirrors", 200, 100, -50, 100, 50, {1853, 1219, -200, -100}},
      {"scale truncated toward zero", 3, 3, 33, 0, 100, {0, 2337, 1, 1}},
      {"scale 0", 200, 100, 0, 100, 100, {1653, 2338, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage();
    fake_.bitmap_width = c.bitmap_width;
    fake_.bitmap_height = c.bitmap_height;
    SetInt(mc::job::kStyle, 1);
    SetInt(mc::job::kLogoOn, 1);
    SetInt(mc::job::kLogoScale, c.scale);
    SetInt(mc::job::kLogoPosX, c.pos_x);
    SetInt(mc::job::kLogoPosY, c.pos_y);
    SetText(mc::job::kLogoPath, "C:\\Logos\\firm.bmp");
    Render();
    const auto blits = fake_.Of("StretchBlt");
    ASSERT_EQ(blits.size(), 1u);
    const Ints& a = blits[0].args;
    EXPECT_EQ(Ints(a.begin() + 1, a.begin() + 5), c.placed);
    // From the memory device context holding the bitmap, all of it, SRCCOPY.
    EXPECT_EQ(a[0], kPageDc);
    EXPECT_EQ(a[5], kFirstMemoryDc);
    EXPECT_EQ(Ints(a.begin() + 6, a.begin() + 11),
              (Ints{0, 0, c.bitmap_width, c.bitmap_height, plat::SRCCOPY}));
    EXPECT_EQ(a[11], kFirstBitmap);
  }
}

TEST_F(RenderTest, LogoObjects) {
  SetInt(mc::job::kStyle, 1);
  SetInt(mc::job::kLogoOn, 1);
  SetInt(mc::job::kLogoScale, 100);
  std::string path = "C:\\";
  path.append(mc::job::kLogoPath.width - 3, 'p');
  std::copy(path.begin(), path.end(), job_.begin() + mc::job::kLogoPath.offset);  // no NUL
  Render();
  const auto loads = fake_.Of("LoadImageA");
  ASSERT_EQ(loads.size(), 1u);
  // No module, a bitmap at its own size, from the file as a DIB section.
  EXPECT_EQ(loads[0].args, (Ints{0, plat::IMAGE_BITMAP, 0, 0, 0x2010}));
  EXPECT_EQ(loads[0].text, path);  // the whole field and nothing past it
  EXPECT_EQ(fake_.Of("GetObjectA")[0].args,
            (Ints{kFirstBitmap, static_cast<long long>(sizeof(plat::BITMAP))}));
  EXPECT_EQ(fake_.Of("CreateCompatibleDC")[0].args, Ints{kPageDc});
  EXPECT_THAT(LogoOps(fake_), ElementsAreArray<std::string>(
                                  {"LoadImageA", "GetObjectA", "CreateCompatibleDC", "SelectObject",
                                   "StretchBlt", "SelectObject", "DeleteObject", "DeleteDC"}));
  const auto selects = fake_.Of("SelectObject");
  EXPECT_EQ(selects[selects.size() - 2].args, (Ints{kFirstMemoryDc, kFirstBitmap}));
  EXPECT_EQ(selects.back().args, (Ints{kFirstMemoryDc, kDefaultBitmap}));
  EXPECT_EQ(fake_.Of("DeleteObject").back().args, Ints{kFirstBitmap});
  EXPECT_EQ(fake_.Of("DeleteDC").back().args, Ints{kFirstMemoryDc});
}

TEST_F(RenderTest, LogoLeftOut) {
  struct Case {
    const char* name;
    std::int16_t logo_on;
    bool loads, size_readable;
    std::vector<std::string> ops;
  };
  const Case cases[] = {
      {"switch off", 0, true, true, {}},
      {"file does not load", 1, false, true, {"LoadImageA"}},
      {"size unreadable", -1, true, false, {"LoadImageA", "GetObjectA", "DeleteObject"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage();
    fake_.logo_loads = c.loads;
    fake_.bitmap_size_readable = c.size_readable;
    SetInt(mc::job::kStyle, 1);
    SetInt(mc::job::kLogoOn, c.logo_on);
    SetInt(mc::job::kLogoScale, 100);
    SetText(mc::job::kLogoPath, "C:\\missing.bmp");
    Render();
    EXPECT_EQ(LogoOps(fake_), c.ops);
    EXPECT_THAT(fake_.Of("StretchBlt"), IsEmpty());
    EXPECT_THAT(fake_.Of("CreateCompatibleDC"), IsEmpty());
  }
  fake_.logo_loads = true;
  fake_.bitmap_size_readable = true;
}

}  // namespace
}  // namespace mctest
