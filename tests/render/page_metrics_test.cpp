#include "render/page_metrics.h"

#include <gtest/gtest.h>

namespace mc {
namespace {

struct MetricsCase {
  short width, length, orientation, resolution;
  PageMetrics expected;
};

class PageMetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(PageMetricsTest, FollowTheJobsPaperAndResolution) {
  const MetricsCase& c = GetParam();
  const PageMetrics m = ComputePageMetrics(c.width, c.length, c.orientation, c.resolution);
  EXPECT_EQ(m.PageWidth, c.expected.PageWidth);
  EXPECT_EQ(m.PageHeight, c.expected.PageHeight);
  EXPECT_EQ(m.Columns, c.expected.Columns);
  EXPECT_EQ(m.Rows, c.expected.Rows);
  EXPECT_EQ(m.ListingLimit, c.expected.ListingLimit);
  EXPECT_EQ(m.PenUnit, c.expected.PenUnit);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, PageMetricsTest,
    ::testing::Values(MetricsCase{2100, 2970, 1, 200, {1653, 2338, 101, 130, 10, 2}},
                      MetricsCase{2100, 2970, 2, 200, {2338, 1653, 130, 101, 10, 2}},
                      MetricsCase{2100, 2970, 0, 200, {2338, 1653, 130, 101, 10, 2}},
                      MetricsCase{2100, 2970, 1, 392, {1620, 2291, 101, 130, 10, 2}},
                      MetricsCase{2100, 2970, 1, 97, {801, 1134, 101, 130, 10, 0}},
                      MetricsCase{2159, 2794, 1, 98, {833, 1078, 101, 130, 10, 1}},
                      // Odd values are taken as they stand; divisions truncate toward zero.
                      MetricsCase{-2100, 2970, 1, 200, {-1653, 2338, 101, 130, 10, 2}},
                      MetricsCase{32767, 32767, 1, 32767, {4227072, 4227072, 101, 130, 10, 334}}));

TEST(EffectiveResolution, OnlyFineFaxIsHalved) {
  EXPECT_EQ(EffectiveResolution(392), 196);
  EXPECT_EQ(EffectiveResolution(391), 391);
  EXPECT_EQ(EffectiveResolution(784), 784);
  EXPECT_EQ(EffectiveResolution(196), 196);
}

}  // namespace
}  // namespace mc
