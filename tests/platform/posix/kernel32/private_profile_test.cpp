// GetPrivateProfileStringA and GetPrivateProfileIntA on a file, with the Win32 rules: one table
// of lines and what each key reads as.
#include "platform/posix/kernel32/private_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/profile_rules_ini.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using plat::posix::GetPrivateProfileIntA;
using plat::posix::GetPrivateProfileStringA;

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Reads `key` of `section` with the default "dflt" into `room` bytes.
std::string Read(const fs::path& file, const char* section, const char* key, plat::DWORD room = 128,
                 plat::DWORD* copied = nullptr) {
  std::vector<char> buffer(room + 1, '#');
  const plat::DWORD n =
      GetPrivateProfileStringA(section, key, "dflt", buffer.data(), room, file.c_str());
  if (copied != nullptr) *copied = n;
  EXPECT_EQ(buffer[room], '#') << "wrote past the buffer";
  return std::string(buffer.data());
}

class PrivateProfileTest : public ::testing::Test {
 protected:
  mctest::TempRoot root_;
};

TEST_F(PrivateProfileTest, ReadsKeysWithTheWin32Rules) {
  const fs::path ini = root_ / "rules.ini";
  WriteText(ini, mctest::kProfileRulesIni);
  struct Case {
    const char* section;
    const char* key;
    std::string expected;
  } cases[] = {
      {"STYLE2", "title_string", "Quarterly report"},  // names fold case, blanks trimmed
      {"Style2", "Quoted", "  kept blanks  "},         // one pair of quotes removed
      {"Style2", "Single", "x"},
      {"Style2", "Unbalanced", "\"open"},  // an unbalanced quote is kept
      {"Style2", "Semi", "a ; b"},         // ';' in a value is text
      {"Style2", ";Commented", "yes"},     // a line starting with ';' is read like any other
      {"Style2", "no equals sign here", "dflt"},
      {"Style2", "Twice", "first"},  // the first key of a name wins
      {"Style2", "Empty", ""},
      {"Style2", "Later", "dflt"},  // only the first section of a name counts
      {"Other", "Title_String", "other"},
      {"Missing", "Title_String", "dflt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(Read(ini, c.section, c.key), c.expected);
  }

  // Values are cut to the buffer and always terminated: 127 characters in 128 bytes.
  plat::DWORD copied = 0;
  EXPECT_EQ(Read(ini, "Style2", "Long", 128, &copied), std::string(127, 'L'));  // of 160
  EXPECT_EQ(copied, 127u);
  EXPECT_EQ(Read(ini, "Style2", "Long", 1, &copied), "");
  EXPECT_EQ(copied, 0u);

  struct IntCase {
    const char* key;
    int expected;
  } ints[] = {
      {"Int", 12},      // digits up to the first other character
      {"Neg", -42},     // blanks and a sign
      {"Hex", 31},      // 0x hexadecimal
      {"Wraps", 1},     // overflow wraps to 32 bits
      {"NoNumber", 0},  // no number gives 0
      {"Empty", 7},     // an empty value gives the default
      {"Absent", 7},    // so does an absent key
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Style2", c.key, 7, ini.c_str())), c.expected);
  }
}

TEST_F(PrivateProfileTest, AMissingFileGivesTheDefaultWithoutItsTrailingBlanks) {
  EXPECT_EQ(Read(root_ / "absent.ini", "DEFINE", "FONTNAME"), "dflt");
  char buffer[16];
  GetPrivateProfileStringA("DEFINE", "FONTNAME", "Arial   ", buffer, sizeof buffer,
                           (root_ / "absent.ini").c_str());
  EXPECT_STREQ(buffer, "Arial");
  EXPECT_EQ(static_cast<int>(
                GetPrivateProfileIntA("DEFINE", "CHARSET", -3, (root_ / "absent.ini").c_str())),
            -3);
}

// A machine (one run of the program) reads a file once: a change while it runs is not seen, so
// that all pages of a job come from one reading of the template; the next run (a machine built
// again) sees it. A file missing when first named stays missing for the run.
TEST_F(PrivateProfileTest, AFileIsReadOncePerRunAndAnewByTheNextRun) {
  const fs::path ini = root_ / "template.ini";
  EXPECT_EQ(Read(ini, "S", "K"), "dflt");
  WriteText(ini, "[S]\nK=one\n");
  EXPECT_EQ(Read(ini, "S", "K"), "dflt");
  root_.Reload();
  EXPECT_EQ(Read(ini, "S", "K"), "one");
  // Same size, later modification time.
  WriteText(ini, "[S]\nK=two\n");
  const auto later = fs::last_write_time(ini) + std::chrono::seconds(2);
  fs::last_write_time(ini, later);
  EXPECT_EQ(Read(ini, "S", "K"), "one");
  // Another name of the same file is read on its own first call: the parse of the first name is
  // not taken for the file as it is now.
  EXPECT_EQ(Read(root_ / "TEMPLATE.INI", "S", "K"), "two");
  EXPECT_EQ(Read(ini, "S", "K"), "one");
  root_.Reload();
  EXPECT_EQ(Read(ini, "S", "K"), "two");
  // Another size.
  WriteText(ini, "[S]\nK=three\n");
  EXPECT_EQ(Read(ini, "S", "K"), "two");
  root_.Reload();
  EXPECT_EQ(Read(ini, "S", "K"), "three");
  fs::remove(ini);
  EXPECT_EQ(Read(ini, "S", "K"), "three");
  root_.Reload();
  EXPECT_EQ(Read(ini, "S", "K"), "dflt");
}

TEST_F(PrivateProfileTest, AFileRenamedToAnotherLetterCaseIsStillFound) {
  // The path is looked up letter case aside, as the file system lookup of every path is.
  const fs::path ini = root_ / "Template.INI";
  WriteText(ini, "[S]\nK=one\n");
  EXPECT_EQ(Read(ini, "S", "K"), "one");
  fs::rename(ini, root_ / "template.ini");
  root_.Reload();
  EXPECT_EQ(Read(ini, "S", "K"), "one");
  fs::remove(root_ / "template.ini");
  root_.Reload();
  EXPECT_EQ(Read(ini, "S", "K"), "dflt");
}

TEST_F(PrivateProfileTest, NullSectionOrKeyListsNames) {
  const fs::path ini = root_ / "names.ini";
  WriteText(ini, "[A]\nx=1\ny=2\n[B]\n");
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, ini.c_str()), 4u);
  EXPECT_EQ(std::string(buffer, 5), std::string("A\0B\0\0", 5));
  EXPECT_EQ(GetPrivateProfileStringA("a", nullptr, "", buffer, sizeof buffer, ini.c_str()), 4u);
  EXPECT_EQ(std::string(buffer, 5), std::string("x\0y\0\0", 5));
  // A list that does not fit is cut and still ends with two NULs; the result is size - 2.
  EXPECT_EQ(GetPrivateProfileStringA("a", nullptr, "", buffer, 3, ini.c_str()), 1u);
  EXPECT_EQ(std::string(buffer, 3), std::string("x\0\0", 3));
}

}  // namespace
