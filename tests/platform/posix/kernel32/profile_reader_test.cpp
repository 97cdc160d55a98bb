#include "platform/posix/kernel32/profile_reader.h"

#include <gtest/gtest.h>

namespace {

using plat::posix::ParseProfileInt;
using plat::posix::Profile;

constexpr char kIni[] =
    "; comment line\n"
    "stray=before any section\n"
    "[Fax1]\r\n"
    "  Driver = VZ 5220DX (FAX) Driver  \r\n"
    "Quoted=\"  padded  \"\n"
    "Single='x'\n"
    "Half=\"open\n"
    "Semi=a;b\n"
    "Format=png\n"
    "format=records\n"
    "[ fax1 ]\n"
    "Extra=from the second section\n"
    "[Other\n"
    "Key=value\n";

TEST(Profile, ReadsWithWin32Rules) {
  const Profile profile = Profile::Parse(kIni);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;  // null: absent
  } cases[] = {
      {"FAX1", "driver", "VZ 5220DX (FAX) Driver"},  // names fold case, blanks trimmed
      {"Fax1", "Quoted", "  padded  "},              // matching quotes removed, inside kept
      {"Fax1", "Single", "x"},
      {"Fax1", "Half", "\"open"},  // unmatched quote stays
      {"Fax1", "Semi", "a;b"},     // ';' inside a value is text
      {"Fax1", "Format", "png"},   // first key wins
      {"Fax1", "Extra", nullptr},  // first section of a name wins
      {"Other", "Key", "value"},   // section without ']'
      {"Fax1", "stray", nullptr},
      {"Nope", "Driver", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    const auto value = profile.Get(c.section, c.key);
    if (c.expected == nullptr) {
      EXPECT_FALSE(value.has_value());
    } else {
      ASSERT_TRUE(value.has_value());
      EXPECT_EQ(*value, c.expected);
    }
  }
  EXPECT_EQ(profile.Sections(), (std::vector<std::string>{"Fax1", "Other"}));
}

TEST(ParseProfileInt, ParsesLikeWin32) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"42", 42}, {"  -7 ", -7}, {"+3", 3},      {"0x1F", 31},     {"12abc", 12},
               {"abc", 0}, {"", 0},       {"-0x10", -16}, {"4294967297", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ParseProfileInt(c.text), c.expected) << c.text;
  }
  EXPECT_EQ(Profile::Parse("[s]\nk=5\n").GetInt("s", "missing", -1), -1);
}

}  // namespace
