#include "store/narrow_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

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

TEST(FormatText, ComposesLikeWsprintfAndCutsAtTheRoom) {
  using namespace std::string_view_literals;
  struct Case {
    std::size_t room;
    const char* format;
    mc::FormatArg a, b, c;
    std::string expected;
  };
  const Case cases[] = {
      {256, "%s %s %s", "Date:", "24.12.2031", "13:05:09", "Date: 24.12.2031 13:05:09"},
      {128, "  %s %s", "Fax:", "+1 555", "unused", "  Fax: +1 555"},
      {16, "STYLE%d", -12, "", "", "STYLE-12"},
      {16, "%s|%d", 7, "text", "", "7|text"},  // each takes the next argument, whatever it is
      {16, "100%% %q%", "", "", "", "100% q%"},
      {16, "%s-%s-%s-%s", "a", "b", "c", "a-b-c-"},  // no argument left: nothing
      {16, "[%s][%s]", "ab\0cd"sv, static_cast<const char*>(nullptr), "", "[ab][]"},
      {16, "%s %s", "", "", "", " "},
      // Cut at the room: 7 characters and the NUL.
      {8, "  %s %s", "Name:", "Bobby", "", "  Name:"},
      {8, "%s", "exactly", "", "", "exactly"},
      {8, "%s", "exactly8", "", "", "exactly"},
      {1, "%s", "abc", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::array<char, 300> out;
    out.fill('~');
    const std::size_t length = mc::FormatText(out.data(), c.room, c.format, {c.a, c.b, c.c});
    EXPECT_EQ(length, c.expected.size());
    EXPECT_EQ(std::string(out.data()), c.expected);
    // Nothing written past the room.
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(c.room), out.end(),
                            [](char b) { return b == '~'; }));
  }
  char untouched = '~';
  EXPECT_EQ(mc::FormatText(&untouched, 0, "%s", {"abc"}), 0u);
  EXPECT_EQ(untouched, '~');
}

}  // namespace
