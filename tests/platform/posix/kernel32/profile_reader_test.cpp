#include "platform/posix/kernel32/profile_reader.h"

#include <gtest/gtest.h>

#include "tests/support/numbered_name.h"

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

// Later sections and keys whose names differ only in ASCII letter case are the same names and
// are not seen; bytes that are not ASCII letters never fold.
TEST(Profile, FirstSectionAndFirstKeyOfANameWinInAnyLetterCase) {
  const Profile profile = Profile::Parse(
      "[Fax1]\nDriver=first\nDRIVER=second\ndriver=third\n"
      "[FAX1]\nDriver=later section\nNewKey=later section\n"
      "[other]\nk=v\n"
      "[fax1]\nLate=x\n"
      "[Other]\nk=w\nK2=z\n"
      "[@]\nk=at\n[`]\nk=grave\n"
      "[\xC4]\nk=upper\n[\xE4]\nk=lower\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;  // null: absent
  } cases[] = {
      {"fax1", "dRiVeR", "first"}, {"FAX1", "NewKey", nullptr}, {"Fax1", "Late", nullptr},
      {"OTHER", "K", "v"},         {"other", "K2", nullptr},    {"@", "K", "at"},
      {"`", "k", "grave"},         {"\xC4", "k", "upper"},      {"\xE4", "k", "lower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    const auto value = profile.Get(c.section, c.key);
    EXPECT_EQ(value.value_or("<absent>"), c.expected ? c.expected : "<absent>");
  }
  EXPECT_EQ(profile.Sections(),
            (std::vector<std::string>{"Fax1", "other", "@", "`", "\xC4", "\xE4"}));
  EXPECT_EQ(profile.SectionName("FAX1").value_or("<absent>"), "Fax1");
  EXPECT_EQ(profile.SectionName(" fax1").value_or("<absent>"), "<absent>");  // names as given
  EXPECT_EQ(profile.Keys("FAX1"), (std::vector<std::string>{"Driver"}));
  EXPECT_EQ(profile.Keys("Other"), (std::vector<std::string>{"k"}));
}

// Enough sections and keys that the index grows many times; the same key name in every section.
TEST(Profile, FindsEveryOneOfManySectionsAndKeys) {
  std::string text;
  constexpr int kSections = 3000;
  for (int n = 0; n < kSections; ++n) {
    text += "[S" + std::to_string(n) + "]\nKey=" + std::to_string(n) + "\nk" + std::to_string(n) +
            "=own\n";
  }
  for (int n = 0; n < kSections; n += 7) text += "[s" + std::to_string(n) + "]\nKey=late\n";
  const Profile profile = Profile::Parse(text);
  ASSERT_EQ(profile.Sections().size(), static_cast<std::size_t>(kSections));
  for (int n = 0; n < kSections; ++n) {
    const std::string section = mctest::NumberedName("s", n);
    ASSERT_EQ(profile.GetInt(section, "KEY", -1), n) << section;
    ASSERT_EQ(profile.Get(section, mctest::NumberedName("K", n)).value_or(""), "own") << section;
    ASSERT_FALSE(profile.Get(section, mctest::NumberedName("K", n + 1)).has_value()) << section;
  }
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
