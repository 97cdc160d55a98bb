#include "platform/posix/gdi32/font/font_cell.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

using namespace plat;
constexpr LONG kLongMin = std::numeric_limits<LONG>::min();
constexpr LONG kLongMax = std::numeric_limits<LONG>::max();
using posix::CellForHeight;
using posix::FaceUnits;

constexpr FaceUnits kLiberationSans{2048, 1854, 434};

TEST(FontCellTest, HeightsGiveTheEmAndCellOfTheMapper) {
  struct Case {
    LONG height;
    int em, ascent, descent;
  };
  // The em of a positive height rounds (h - 1/16) em/cell: 81 is 72.503 em but 72, 80 is
  // 71.608 and 72, 90 is 80.559 and 81, 71 is 63.552 and 63.
  const Case cases[] = {
      {81, 72, 65, 15},
      {80, 72, 65, 15},
      {90, 81, 73, 17},
      {71, 63, 57, 13},
      {0, 14, 13, 3},
      {-37, 37, 33, 8},
      {-1, 1, 1, 0},
      {1, 1, 1, 0},
      {-4096, 4096, 3708, 868},
      {kLongMin, 4096, 3708, 868},
      {kLongMax, 4096, 3708, 868},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const posix::FontCell cell = CellForHeight(c.height, kLiberationSans);
    EXPECT_EQ(cell.em, c.em);
    EXPECT_EQ(cell.ascent, c.ascent);
    EXPECT_EQ(cell.descent, c.descent);
  }
}

TEST(FontCellTest, FacesWithoutCellOrEmStillGiveACell) {
  const FaceUnits odd[] = {{2048, 0, 0}, {0, 800, 200}, {-5, -1, -1}, {16384, 1, 0}};
  for (const FaceUnits& units : odd) {
    for (LONG height : {LONG{-20}, LONG{20}, kLongMax}) {
      const posix::FontCell cell = CellForHeight(height, units);
      EXPECT_GE(cell.em, 1);
      EXPECT_LE(cell.em, posix::kMaxFontEm);
      EXPECT_GE(cell.ascent, 0);
      EXPECT_GE(cell.descent, 0);
    }
  }
}

}  // namespace
