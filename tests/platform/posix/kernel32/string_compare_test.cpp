// lstrcmpA sorts as Windows sorts words: letters before their case, case before hyphens.
#include "platform/posix/kernel32/string_compare.h"

#include <gtest/gtest.h>

namespace {

TEST(LstrcmpA, SortsWordsAsWindowsDoes) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"CENTER", "CENTER", 0},
      {"CENTER", "center", 1},    // a capital sorts after its small letter
      {"CENTER", "CEN-TER", -1},  // a hyphen counts only after the letters
      {"CENTER", "CENTER ", -1},
      {"CENTER", "LEFT", -1},
      {"CENTER", "", 1},
      {"apple", "Banana", -1},  // letters compare without their case
      {"9", "a", -1},
      {"co-op", "coop", 1},
      {nullptr, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + c.b);
    EXPECT_EQ(plat::posix::lstrcmpA(c.a, c.b), c.expected);
    EXPECT_EQ(plat::posix::lstrcmpA(c.b, c.a), -c.expected);
  }
}

}  // namespace
