#include "platform/posix/kernel32/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/posix/base/last_error.h"
#include "tests/support/temp_root.h"

namespace {

namespace px = plat::posix;
using plat::DWORD;
using plat::HANDLE;
using plat::INVALID_HANDLE_VALUE;

HANDLE Open(const std::string& path, DWORD share, DWORD disposition = plat::OPEN_EXISTING,
            DWORD access = plat::GENERIC_READ) {
  return px::CreateFileA(path.c_str(), access, share, nullptr, disposition,
                         plat::FILE_ATTRIBUTE_ARCHIVE, nullptr);
}

std::string Contents(const std::filesystem::path& path) {
  std::ostringstream out;
  out << std::ifstream(path, std::ios::binary).rdbuf();
  return out.str();
}

TEST(CreateFileA, ReportsWin32ErrorsForWhatCannotBeOpened) {
  mctest::TempRoot root;
  std::filesystem::create_directories(root / "folder");
  std::ofstream(root / "file") << "x";
  const std::string base = root.path().string();
  struct Case {
    std::string path;
    DWORD disposition;
    DWORD error;
  } cases[] = {
      {base + "\\folder", plat::OPEN_EXISTING, plat::ERROR_ACCESS_DENIED},
      {base + "\\folder", plat::CREATE_ALWAYS, plat::ERROR_ACCESS_DENIED},
      {base + "\\missing", plat::OPEN_EXISTING, plat::ERROR_FILE_NOT_FOUND},
      {base + "\\nofolder\\file", plat::OPEN_EXISTING, plat::ERROR_PATH_NOT_FOUND},
      {base + "\\nofolder\\file", plat::CREATE_NEW, plat::ERROR_PATH_NOT_FOUND},
      {base + "\\FILE", plat::CREATE_NEW, plat::ERROR_FILE_EXISTS},
      {base + "\\file", 99, plat::ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " disposition " + std::to_string(c.disposition));
    px::SetError(0);
    EXPECT_EQ(Open(c.path, 0, c.disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(px::LastError(), c.error);
  }
}

TEST(CreateFileA, ShareModesExcludeOtherHandlesUntilClosed) {
  mctest::TempRoot root;
  const std::string path = (root / "data").string();
  std::ofstream(path) << "payload";
  const DWORD r = plat::FILE_SHARE_READ;
  const DWORD rw = plat::FILE_SHARE_READ | plat::FILE_SHARE_WRITE;
  struct Case {
    DWORD first;
    DWORD second;
    bool second_opens;
  } cases[] = {
      {0, 0, false}, {0, r, false}, {0, rw, true}, {r, 0, false}, {r, r, true}, {rw, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
    const HANDLE first = Open(path, c.first);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    const HANDLE second = Open(path, c.second);
    if (c.second_opens) {
      EXPECT_NE(second, INVALID_HANDLE_VALUE);
      px::CloseHandle(second);
    } else {
      EXPECT_EQ(second, INVALID_HANDLE_VALUE);
      EXPECT_EQ(px::LastError(), plat::ERROR_SHARING_VIOLATION);
    }
    EXPECT_TRUE(px::CloseHandle(first));
    const HANDLE after = Open(path, c.second);
    EXPECT_NE(after, INVALID_HANDLE_VALUE);
    px::CloseHandle(after);
  }
}

TEST(CreateFileA, HeldFileIsNotTruncatedAndNewFilesArePrivate) {
  mctest::TempRoot root;
  const std::string held = (root / "held").string();
  std::ofstream(held) << "keep me";
  const HANDLE reader = Open(held, 0);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open(held, 0, plat::CREATE_ALWAYS, plat::GENERIC_WRITE), INVALID_HANDLE_VALUE);
  EXPECT_EQ(Contents(held), "keep me");
  px::CloseHandle(reader);

  const HANDLE again = Open(held, 0, plat::CREATE_ALWAYS, plat::GENERIC_WRITE);
  ASSERT_NE(again, INVALID_HANDLE_VALUE);
  EXPECT_EQ(px::LastError(), plat::ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Contents(held), "");
  px::CloseHandle(again);

  const HANDLE fresh = Open((root / "fresh").string(), 0, plat::CREATE_NEW, plat::GENERIC_WRITE);
  ASSERT_NE(fresh, INVALID_HANDLE_VALUE);
  struct stat st {};
  ASSERT_EQ(::stat((root / "fresh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(px::CloseHandle(fresh));
  EXPECT_FALSE(px::CloseHandle(fresh));
  EXPECT_EQ(px::LastError(), plat::ERROR_INVALID_HANDLE);
}

TEST(GetFileSize, SplitsSizeIntoLowAndHighParts) {
  mctest::TempRoot root;
  const std::string path = (root / "big").string();
  std::ofstream(path).close();
  ASSERT_EQ(::truncate(path.c_str(), 0x100000005LL), 0);  // sparse
  const HANDLE file = Open(path, 0);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD high = 7;
  EXPECT_EQ(px::GetFileSize(file, &high), 5u);
  EXPECT_EQ(high, 1u);
  EXPECT_EQ(px::GetFileSize(file, nullptr), 5u);
  px::CloseHandle(file);
  EXPECT_EQ(px::GetFileSize(file, &high), plat::INVALID_FILE_SIZE);
  EXPECT_EQ(px::LastError(), plat::ERROR_INVALID_HANDLE);
}

TEST(SetFilePointer, MovesTheReadPositionFromTheStart) {
  mctest::TempRoot root;
  const std::string path = (root / "digits").string();
  std::ofstream(path) << "0123456789";
  const HANDLE file = Open(path, 0);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  struct Step {
    plat::LONG to;
    std::string read;  // 3 bytes asked for there
  } steps[] = {{7, "789"}, {0, "012"}, {9, "9"}, {10, ""}, {20, ""}, {4, "456"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.to);
    EXPECT_EQ(px::SetFilePointer(file, s.to, nullptr, plat::FILE_BEGIN), static_cast<DWORD>(s.to));
    char buffer[3] = {};
    DWORD read = 99;
    ASSERT_TRUE(px::ReadFile(file, buffer, 3, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), s.read);
  }
  // A position of 4 GiB + 2 comes back split into its parts.
  plat::LONG high = 1;
  EXPECT_EQ(px::SetFilePointer(file, 2, &high, plat::FILE_BEGIN), 2u);
  EXPECT_EQ(high, 1);
  // Before the start, another method and a closed handle are refused.
  EXPECT_EQ(px::SetFilePointer(file, -1, nullptr, plat::FILE_BEGIN),
            plat::INVALID_SET_FILE_POINTER);
  EXPECT_EQ(px::LastError(), plat::ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(px::SetFilePointer(file, 0, nullptr, 1), plat::INVALID_SET_FILE_POINTER);
  EXPECT_EQ(px::LastError(), plat::ERROR_INVALID_PARAMETER);
  px::CloseHandle(file);
  EXPECT_EQ(px::SetFilePointer(file, 0, nullptr, plat::FILE_BEGIN), plat::INVALID_SET_FILE_POINTER);
  EXPECT_EQ(px::LastError(), plat::ERROR_INVALID_HANDLE);
}

TEST(ReadFile, ReadsToEndThenSucceedsWithZeroBytes) {
  mctest::TempRoot root;
  const std::string path = (root / "abc").string();
  std::ofstream(path) << "abc";
  const HANDLE file = Open(path, 0);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  struct Step {
    DWORD ask;
    std::string expected;
  } steps[] = {{0, ""}, {2, "ab"}, {10, "c"}, {10, ""}};
  for (const Step& s : steps) {
    char buffer[16] = {};
    DWORD read = 99;
    EXPECT_TRUE(px::ReadFile(file, buffer, s.ask, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), s.expected);
  }
  px::CloseHandle(file);

  const HANDLE writer = Open(path, 0, plat::OPEN_EXISTING, plat::GENERIC_WRITE);
  char buffer[4];
  DWORD read = 99;
  EXPECT_FALSE(px::ReadFile(writer, buffer, 4, &read, nullptr));
  EXPECT_EQ(px::LastError(), plat::ERROR_ACCESS_DENIED);
  EXPECT_EQ(read, 0u);
  px::CloseHandle(writer);
  EXPECT_FALSE(px::ReadFile(writer, buffer, 4, &read, nullptr));
  EXPECT_EQ(px::LastError(), plat::ERROR_INVALID_HANDLE);
}

}  // namespace
