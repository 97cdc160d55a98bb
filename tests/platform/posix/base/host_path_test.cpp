#include "platform/posix/base/host_path.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_root.h"

namespace {

using plat::posix::MapHostPath;
using plat::posix::PathUse;

TEST(SplitWindowsPath, SplitsOnBothSeparatorsAndRefusesDrivesAndNuls) {
  struct Case {
    std::string_view path;
    bool absolute;
    std::vector<std::string> components;
    plat::DWORD error;  // non-zero: the split fails with it
  } cases[] = {
      {"\\a\\b/c", true, {"a", "b", "c"}, 0},
      {"a//b\\\\c\\", false, {"a", "b", "c"}, 0},
      {"/", true, {}, 0},
      {"\\\\srv\\share", true, {"srv", "share"}, 0},
      {"ab:c", false, {"ab:c"}, 0},  // only a leading letter and colon is a drive
      {"C:\\Windows", false, {}, plat::ERROR_PATH_NOT_FOUND},
      {"z:", false, {}, plat::ERROR_PATH_NOT_FOUND},
      {"", false, {}, plat::ERROR_PATH_NOT_FOUND},
      {std::string_view("a\0b", 3), false, {}, plat::ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path));
    plat::DWORD error = 0;
    const auto parts = plat::posix::SplitWindowsPath(c.path, &error);
    if (c.error != 0) {
      EXPECT_FALSE(parts.has_value());
      EXPECT_EQ(error, c.error);
      continue;
    }
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->absolute, c.absolute);
    EXPECT_EQ(parts->components, c.components);
  }
}

TEST(PickEntry, PrefersExactThenSmallestCaseInsensitiveMatch) {
  const std::vector<std::string> entries = {"readme", "README", "ReadMe", "other"};
  EXPECT_EQ(plat::posix::PickEntry(entries, "ReadMe"), "ReadMe");
  EXPECT_EQ(plat::posix::PickEntry(entries, "rEADME"), "README");  // "README" < "ReadMe" < ...
  EXPECT_FALSE(plat::posix::PickEntry(entries, "readme2").has_value());
}

TEST(MapHostPath, MapsFoldersAndNamesWithoutRegardToCase) {
  mctest::TempRoot root;
  std::filesystem::create_directories(root / "AppData/Sub");
  std::ofstream(root / "AppData/Sub/Fax1-FAX_INFO.dat") << "x";
  std::ofstream(root / "AppData/plain") << "x";
  const std::string base = root.path().string();
  struct Case {
    std::string path;
    PathUse use;
    std::string expected;  // relative to the root; empty when it fails
    plat::DWORD error;
  } cases[] = {
      {base + "\\appdata\\SUB\\fax1-fax_info.DAT", PathUse::kExisting,
       "AppData/Sub/Fax1-FAX_INFO.dat", plat::ERROR_SUCCESS},
      {base + "/AppData\\Sub/Fax1-FAX_INFO.dat", PathUse::kExisting,
       "AppData/Sub/Fax1-FAX_INFO.dat", plat::ERROR_SUCCESS},
      {base + "\\APPDATA\\sub\\New.TXT", PathUse::kCreate, "AppData/Sub/New.TXT",
       plat::ERROR_SUCCESS},
      {base + "\\appdata\\sub\\FAX1-fax_info.dat", PathUse::kCreate,
       "AppData/Sub/Fax1-FAX_INFO.dat", plat::ERROR_SUCCESS},  // an existing name is reused
      {base + "\\AppData\\Sub\\missing", PathUse::kExisting, "", plat::ERROR_FILE_NOT_FOUND},
      {base + "\\AppData\\Nope\\x", PathUse::kCreate, "", plat::ERROR_PATH_NOT_FOUND},
      {base + "\\AppData\\plain\\x", PathUse::kExisting, "", plat::ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto host = MapHostPath(c.path, c.use);
    EXPECT_EQ(host.error, c.error);
    if (c.error == plat::ERROR_SUCCESS) {
      EXPECT_EQ(host.path, base + "/" + c.expected);
    }
  }
}

}  // namespace
