#include "store/narrow_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(JoinText, FitsExactlyOrRefusesWholly) {
  std::array<char, 8> out{};
  EXPECT_TRUE(mc::JoinText(out.data(), out.size(), {"abc", "defg"}));  // 7 + NUL
  EXPECT_STREQ(out.data(), "abcdefg");
  EXPECT_FALSE(mc::JoinText(out.data(), out.size(), {"abcd", "efgh"}));  // needs 9
  EXPECT_STREQ(out.data(), "");
}

TEST(AppendText, LeavesTextWhenItDoesNotFit) {
  std::array<char, 6> out{};
  ASSERT_TRUE(mc::CopyText(out.data(), out.size(), "abc"));
  EXPECT_FALSE(mc::AppendText(out.data(), out.size(), "def"));
  EXPECT_STREQ(out.data(), "abc");
  EXPECT_TRUE(mc::AppendText(out.data(), out.size(), "de"));
  EXPECT_STREQ(out.data(), "abcde");
}

TEST(TextInField, StopsAtFirstNulAndNeverPastTheField) {
  const unsigned char with_nul[] = {'a', 'b', 0, 'c'};
  EXPECT_EQ(mc::TextInField(with_nul), "ab");
  const unsigned char full[] = {'x', 'y', 'z'};
  EXPECT_EQ(mc::TextInField(full), "xyz");
}

TEST(FormatInt, WritesSignedDecimal) {
  std::array<char, 4> out{};
  EXPECT_TRUE(mc::FormatInt(out.data(), out.size(), -12));
  EXPECT_STREQ(out.data(), "-12");
  EXPECT_FALSE(mc::FormatInt(out.data(), out.size(), 1234));
}

}  // namespace
