#include "platform/posix/base/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
namespace px = plat::posix;
using px::ReadFault;

TEST(ReadBoundedFile, ReadsRegularFilesWithinTheBoundOnly) {
  mctest::TempRoot root;
  std::ofstream(root / "abc") << "abc";
  std::ofstream(root / "empty");
  fs::create_directory(root / "folder");
  ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
  fs::create_symlink(root / "fifo", root / "link-to-fifo");
  fs::create_symlink(root / "abc", root / "link-to-abc");
  fs::create_symlink("/dev/zero", root / "link-to-zero");

  struct Case {
    std::string path;
    std::size_t max_bytes;
    ReadFault fault;
    std::string bytes;
  };
  const Case cases[] = {
      {"abc", 3, ReadFault::kNone, "abc"},
      {"abc", 2, ReadFault::kTooLarge, ""},
      {"empty", 0, ReadFault::kNone, ""},
      {"link-to-abc", 3, ReadFault::kNone, "abc"},
      {"missing", 100, ReadFault::kMissing, ""},
      {"abc/below-a-file", 100, ReadFault::kMissing, ""},
      {"folder", 100, ReadFault::kNotRegular, ""},
      {"fifo", 100, ReadFault::kNotRegular, ""},
      {"link-to-fifo", 100, ReadFault::kNotRegular, ""},
      {"link-to-zero", 100, ReadFault::kNotRegular, ""},
      {"/dev/null", 100, ReadFault::kNotRegular, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " max " + std::to_string(c.max_bytes));
    const px::FileRead read = px::ReadBoundedFile((root / c.path).string(), c.max_bytes);
    EXPECT_EQ(read.fault, c.fault);
    EXPECT_EQ(read.ok(), c.fault == ReadFault::kNone);
    EXPECT_EQ(read.bytes, c.bytes);
  }
}

// Files under /proc report the size 0 and still have text: the bound holds for what is read.
TEST(ReadBoundedFile, HoldsTheBoundWhenTheReportedSizeIsWrong) {
  const std::string path = "/proc/self/status";
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  ASSERT_EQ(st.st_size, 0);

  const px::FileRead whole = px::ReadBoundedFile(path, px::kMaxProfileBytes);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole.bytes.rfind("Name:", 0), 0u) << whole.bytes;
  EXPECT_EQ(px::ReadBoundedFile(path, 16).fault, ReadFault::kTooLarge);
}

}  // namespace
