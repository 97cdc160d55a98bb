// MultiByteToWideChar and RtlUpcaseUnicodeChar of the emulation: narrow text of the system code
// page as UTF-16, and the registry's folding of one UTF-16 unit (the conformance probe compares
// both with Wine's).
#include "platform/posix/kernel32/wide_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/posix/base/last_error.h"
#include "tests/support/temp_root.h"

namespace {

namespace px = plat::posix;

struct Conversion {
  unsigned code_page;
  plat::DWORD flags;
  const char* bytes;
  std::u16string wide;  // without the NUL; empty: fails with ERROR_NO_UNICODE_TRANSLATION
};

TEST(MultiByteToWideChar, TextOfTheSystemCodePage) {
  const Conversion cases[] = {
      {1252, plat::MB_ERR_INVALID_CHARS, "Fax1", u"Fax1"},
      {1252, plat::MB_ERR_INVALID_CHARS, "Fax\xe4\x80\x9f", u"Fax\u00e4\u20ac\u0178"},
      {1252, plat::MB_ERR_INVALID_CHARS, "a\x81\x8d\x8f\x90\x9dz",
       u"a\u0081\u008d\u008f\u0090\u009dz"},
      {1251, plat::MB_ERR_INVALID_CHARS, "\xf4\xe0\xea\xf1", u"\u0444\u0430\u043a\u0441"},
      {932, plat::MB_ERR_INVALID_CHARS, "\x95\x5c\\x", u"\u8868\\x"},
      {932, plat::MB_ERR_INVALID_CHARS, "a\x95", u""},
      {932, 0, "a\x95", u"a?"},
      {65001, plat::MB_ERR_INVALID_CHARS, "\xf0\x9f\x93\xa0", u"\U0001F4E0"},
      {65001, plat::MB_ERR_INVALID_CHARS, "a\xc3", u""},
      // Not strict: a byte that starts no character is U+FFFD, the characters after it stay.
      {65001, 0, "a\xff\xe6\x97\xa5\xf0\x9f\x93\xa0", u"a\ufffd\u65e5\U0001F4E0"},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(std::to_string(c.code_page) + " " + c.bytes);
    mctest::TempRoot root;
    std::ofstream(root / "system.ini") << "[System]\nCodePage=" << c.code_page << "\n";
    root.Reload();
    plat::WCHAR wide[16] = {};
    const int units = px::MultiByteToWideChar(plat::CP_ACP, c.flags, c.bytes, -1, wide, 16);
    if (c.wide.empty()) {
      EXPECT_EQ(units, 0);
      EXPECT_EQ(px::GetLastError(), static_cast<plat::DWORD>(plat::ERROR_NO_UNICODE_TRANSLATION));
      continue;
    }
    ASSERT_EQ(units, static_cast<int>(c.wide.size() + 1));
    EXPECT_EQ(std::u16string(wide, c.wide.size() + 1), c.wide + u'\0');
    EXPECT_EQ(px::MultiByteToWideChar(plat::CP_ACP, c.flags, c.bytes, -1, nullptr, 0), units);
  }
}

TEST(MultiByteToWideChar, LengthsAndRoom) {
  mctest::TempRoot root;
  plat::WCHAR wide[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(px::MultiByteToWideChar(plat::CP_ACP, 0, "abc", 3, nullptr, 0), 3);  // no NUL
  EXPECT_EQ(px::MultiByteToWideChar(plat::CP_ACP, 0, "abc", 2, wide, 4), 2);
  EXPECT_EQ(std::u16string(wide, 3), u"ab#");
  EXPECT_EQ(px::MultiByteToWideChar(plat::CP_ACP, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(px::GetLastError(), static_cast<plat::DWORD>(plat::ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(px::MultiByteToWideChar(plat::CP_ACP, 0, "abc", -1, wide, 4), 4);
  for (const int bad_length : {0, -2}) {
    EXPECT_EQ(px::MultiByteToWideChar(plat::CP_ACP, 0, "abc", bad_length, wide, 4), 0);
    EXPECT_EQ(px::GetLastError(), static_cast<plat::DWORD>(plat::ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(px::MultiByteToWideChar(plat::CP_ACP, 0, nullptr, -1, wide, 4), 0);
  EXPECT_EQ(px::MultiByteToWideChar(plat::CP_ACP, 0, "abc", -1, nullptr, 4), 0);
}

TEST(RtlUpcaseUnicodeChar, FoldsLettersThatMapBothWays) {
  const struct {
    char16_t unit;
    char16_t upper;
  } cases[] = {
      {u'a', u'A'},
      {u'Z', u'Z'},
      {u'1', u'1'},
      {u'\\', u'\\'},
      {u'\u00e4', u'\u00c4'},
      {u'\u00ff', u'\u0178'},
      {u'\u00df', u'\u00df'},  // sharp s: none
      {u'\u03c3', u'\u03a3'},
      {u'\u0444', u'\u0424'},
      {u'\uff41', u'\uff21'},  // full-width a
      // Variant forms keep their case: their upper case belongs to another letter.
      {u'\u00b5', u'\u00b5'},
      {u'\u0131', u'\u0131'},
      {u'\u017f', u'\u017f'},
      {u'\u03c2', u'\u03c2'},
      {u'\u01c5', u'\u01c5'},
      {u'\u03d0', u'\u03d0'},
      {u'\u1fbe', u'\u1fbe'},
      // Halves of a surrogate pair and units without a case.
      {static_cast<char16_t>(0xD801), static_cast<char16_t>(0xD801)},
      {static_cast<char16_t>(0xDC28), static_cast<char16_t>(0xDC28)},
      {u'\u8868', u'\u8868'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<unsigned>(px::RtlUpcaseUnicodeChar(c.unit)),
              static_cast<unsigned>(c.upper))
        << std::hex << static_cast<unsigned>(c.unit);
  }
}

}  // namespace
