#include "platform/posix/kernel32/temp_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>

#include "platform/posix/base/last_error.h"
#include "tests/support/temp_root.h"

namespace {

namespace px = plat::posix;
using plat::DWORD;
using plat::MAX_PATH;

TEST(GetTempPathA, FollowsWin32LengthRules) {
  mctest::TempRoot root;
  root.Reload({{"TMPDIR", "/some/dir"}});
  const std::string expected = "/some/dir/";
  const auto length = static_cast<DWORD>(expected.size());
  struct Case {
    DWORD room;
    DWORD result;
    bool copied;
  } cases[] = {
      {MAX_PATH, length, true},
      {length + 1, length, true},
      {length, length + 1, false},
      {0, length + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    char buffer[MAX_PATH];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(px::GetTempPathA(c.room, buffer), c.result);
    EXPECT_EQ(std::string(buffer, c.copied ? expected.size() + 1 : 1),
              c.copied ? expected + '\0' : "#");
  }
}

TEST(GetTempPathA, MakesPrivateFolderUnderRootWithoutTmpdir) {
  mctest::TempRoot root;
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    root.Reload({{"TMPDIR", value}});
    char buffer[MAX_PATH];
    const DWORD length = px::GetTempPathA(MAX_PATH, buffer);
    EXPECT_EQ(std::string(buffer, length), (root / "Temp/").string());
    struct stat st {};
    ASSERT_EQ(::stat((root / "Temp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

// Only an absolute TMPDIR that fits, with its separator, within kMaxTempFolderLength is taken;
// any other value gives the root's Temp folder, never a relative or cut name.
TEST(GetTempPathA, TakesOnlyAnAbsoluteTmpdirThatFits) {
  mctest::TempRoot root;
  const std::string fallback = (root / "Temp/").string();
  const std::size_t limit = px::kMaxTempFolderLength;
  const std::string at_limit = "/" + std::string(limit - 2, 'd');  // its '/' makes `limit`
  struct Case {
    std::string tmpdir;
    std::string expected;
  } cases[] = {
      {"/some/dir", "/some/dir/"},
      {"/some/dir/", "/some/dir/"},
      {"/", "/"},
      {at_limit, at_limit + "/"},
      {at_limit + "/", at_limit + "/"},
      {at_limit + "d", fallback},
      {"/" + std::string(400, 'd'), fallback},
      {"relative", fallback},
      {"./here", fallback},
      {"..\\..", fallback},
      {"../..", fallback},
      {"\\tmp", fallback},
      {"/tmp/a\\..\\..", fallback},
      {" /tmp", fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpdir);
    root.Reload({{"TMPDIR", c.tmpdir}});
    char buffer[MAX_PATH + 1];
    std::memset(buffer, '#', sizeof buffer);
    const DWORD length = px::GetTempPathA(sizeof buffer, buffer);
    ASSERT_EQ(length, c.expected.size());
    EXPECT_EQ(std::string(buffer, length + 1), c.expected + '\0');
    // Too small a buffer by one: the size needed comes back and the buffer is left alone.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(px::GetTempPathA(length, buffer), length + 1);
    EXPECT_EQ(buffer[0], '#');
  }
}

TEST(GetTempFileNameA, CreatesDistinctEmptyPrivateFiles) {
  mctest::TempRoot root;
  const std::string folder = root.path().string() + "/";
  const std::regex form(R"(^CP_([0-9A-F]{4})\.tmp$)");
  std::string names[2];
  for (std::string& name : names) {
    char buffer[MAX_PATH] = {};
    const plat::UINT number = px::GetTempFileNameA(folder.c_str(), "CP_", 0, buffer);
    ASSERT_NE(number, 0u);
    name = buffer;
    ASSERT_EQ(name.rfind(folder, 0), 0u) << name;
    const std::string base = name.substr(folder.size());
    std::smatch match;
    ASSERT_TRUE(std::regex_match(base, match, form)) << base;
    EXPECT_EQ(std::stoul(match[1].str(), nullptr, 16), number);
    struct stat st {};
    ASSERT_EQ(::lstat(name.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  EXPECT_NE(names[0], names[1]);
}

TEST(GetTempFileNameA, SkipsNameTakenBySymlinkWithoutFollowingIt) {
  mctest::TempRoot root;
  const std::string folder = root.path().string() + "/";
  char buffer[MAX_PATH] = {};
  const plat::UINT first = px::GetTempFileNameA(folder.c_str(), "CP_", 0, buffer);
  ASSERT_NE(first, 0u);
  // Numbers are tried in turn, so the next call tries this one first.
  const plat::UINT next = first % 0xFFFFu + 1;
  char planted[MAX_PATH];
  std::snprintf(planted, sizeof planted, "%sCP_%04X.tmp", folder.c_str(), next);
  const std::string target = (root / "target").string();
  ASSERT_EQ(::symlink(target.c_str(), planted), 0);
  const plat::UINT second = px::GetTempFileNameA(folder.c_str(), "CP_", 0, buffer);
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, next);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
}

TEST(GetTempFileNameA, FormsNamesByWin32Rules) {
  mctest::TempRoot root;
  const std::string base = root.path().string();
  const std::string too_long = base + "/" + std::string(MAX_PATH - base.size() - 9, 'x') + "/";
  struct Case {
    std::string folder;
    const char* prefix;
    plat::UINT unique;
    plat::UINT result;  // 0: fails with `error`
    std::string name;   // expected name for a fixed number
    DWORD error;
  } cases[] = {
      {base + "/", "CP_", 0x12345, 0x12345, base + "/CP_2345.tmp", 0},
      {base, "LONGER", 0xabc, 0xabc, base + "/LON0ABC.tmp", 0},
      {base + "\\sub", nullptr, 1, 1, base + "\\sub\\0001.tmp", 0},
      {too_long, "CP_", 1, 0, "", plat::ERROR_BUFFER_OVERFLOW},
      {base + "/missing/", "CP_", 0, 0, "", plat::ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    char buffer[MAX_PATH] = {};
    EXPECT_EQ(px::GetTempFileNameA(c.folder.c_str(), c.prefix, c.unique, buffer), c.result);
    if (c.result != 0) {
      EXPECT_EQ(std::string(buffer), c.name);
      EXPECT_FALSE(std::filesystem::exists(c.name));  // a given number creates nothing
    } else {
      EXPECT_EQ(px::LastError(), c.error);
    }
  }
}

}  // namespace
