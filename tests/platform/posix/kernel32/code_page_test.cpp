#include "platform/posix/kernel32/code_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_root.h"

namespace {

using plat::posix::CodePageToUtf8;
using plat::posix::SystemCodePage;
using plat::posix::Utf8ToCodePage;

struct Case {
  unsigned cp;
  const char* utf8;
  const char* bytes;  // nullptr: the text has no form in that code page
};

// "é" U+00E9, "€" U+20AC, "日本" U+65E5 U+672C, "ｱ" U+FF71 (half-width katakana).
const Case kCases[] = {
    {1252, "abc", "abc"},
    {1252, "\xC3\xA9", "\xE9"},
    {1252, "\xE2\x82\xAC", "\x80"},
    {1252, "\xE6\x97\xA5\xE6\x9C\xAC", nullptr},
    {1250, "\xC5\x91", "\xF5"},              // ő
    {1251, "\xD0\x96", "\xC6"},              // Ж
    {1255, "\xD7\xA9\xD7\x9C", "\xF9\xEC"},  // של: the converter holds a letter back until flushed
    {932, "\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B"},
    {932, "\xEF\xBD\xB1", "\xB1"},
    {932, "\xC5\x91", nullptr},
    {65001, "\xE6\x97\xA5", "\xE6\x97\xA5"},
    {20127, "\xC3\xA9", nullptr},
    {28591, "\xC3\xA9", "\xE9"},
};

TEST(CodePageTest, ConvertsBothWaysOrRefuses) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.cp) + " " + c.utf8);
    std::string out = "stale";
    if (c.bytes == nullptr) {
      EXPECT_FALSE(Utf8ToCodePage(c.utf8, c.cp, out));
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_TRUE(Utf8ToCodePage(c.utf8, c.cp, out));
    EXPECT_EQ(out, c.bytes);
    std::string back;
    ASSERT_TRUE(CodePageToUtf8(c.bytes, c.cp, back));
    EXPECT_EQ(back, c.utf8);
  }
}

TEST(CodePageTest, RefusesMalformedInputAndUnknownCodePages) {
  std::string out;
  EXPECT_FALSE(Utf8ToCodePage("a\xC3", 1252, out));  // cut-off sequence
  EXPECT_FALSE(Utf8ToCodePage("\xFF", 65001, out));  // not UTF-8
  EXPECT_FALSE(CodePageToUtf8("\x93", 932, out));    // lead byte alone
  EXPECT_FALSE(CodePageToUtf8("\x81", 1252, out));   // unassigned in 1252
  EXPECT_FALSE(Utf8ToCodePage("abc", 99999, out));
  EXPECT_FALSE(plat::posix::IsKnownCodePage(99999));
  EXPECT_TRUE(plat::posix::IsKnownCodePage(932));
  EXPECT_TRUE(plat::posix::IsKnownCodePage(65001));
  EXPECT_TRUE(Utf8ToCodePage("", 932, out));
  EXPECT_TRUE(out.empty());
}

TEST(CodePageTest, SystemCodePageComesFromSystemIni) {
  mctest::TempRoot root;
  EXPECT_EQ(SystemCodePage(), 1252u);
  const struct {
    const char* ini;
    unsigned expected;
  } kFiles[] = {
      {"[System]\nCodePage=932\n", 932},
      {"[system]\n codepage = 65001 \n", 65001},
      {"[Other]\nCodePage=932\n", 1252},
      {"[System]\nCodePage=none\n", 1252},
      {"[System]\nCodePage=-5\n", 1252},
      // Numbers no converter knows, such as UTF-32 (12000), fall back as well: drawn in them,
      // every character would become a replacement mark.
      {"[System]\nCodePage=99999\n", 1252},
      {"[System]\nCodePage=12000\n", 1252},
  };
  for (const auto& f : kFiles) {
    std::ofstream(root / "system.ini") << f.ini;
    root.Reload();
    EXPECT_EQ(SystemCodePage(), f.expected) << f.ini;
  }
}

}  // namespace
