#include "platform/posix/shell32/shell_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "tests/support/temp_root.h"

namespace {

TEST(SHGetFolderPathA, GivesPrivateAppDataUnderRoot) {
  mctest::TempRoot root;
  for (const int csidl : {plat::CSIDL_APPDATA, plat::CSIDL_APPDATA | plat::CSIDL_FLAG_CREATE}) {
    char path[plat::MAX_PATH] = "junk";
    EXPECT_EQ(
        plat::posix::SHGetFolderPathA(nullptr, csidl, nullptr, plat::SHGFP_TYPE_CURRENT, path),
        plat::S_OK);
    EXPECT_EQ(std::string(path), (root / "AppData").string());
    struct stat st {};
    ASSERT_EQ(::stat(path, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

TEST(SHGetFolderPathA, FailsWithEmptyPath) {
  mctest::TempRoot root;
  char path[plat::MAX_PATH] = "junk";
  EXPECT_EQ(plat::posix::SHGetFolderPathA(nullptr, 0x0005 /* My Documents */, nullptr, 0, path),
            plat::E_INVALIDARG);
  EXPECT_STREQ(path, "");

  std::ofstream(root / "AppData") << "a file where the folder belongs";
  std::strcpy(path, "junk");
  EXPECT_EQ(plat::posix::SHGetFolderPathA(nullptr, plat::CSIDL_APPDATA, nullptr, 0, path),
            plat::E_FAIL);
  EXPECT_STREQ(path, "");
}

}  // namespace
