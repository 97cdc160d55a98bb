// The registry values and file helpers, on the real backend in a private root; single calls are
// made to fail through a PlatformWrapper.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/posix_platform.h"
#include "store/output_file_name.h"
#include "store/program_key.h"
#include "store/registry_values.h"
#include "store/unique_handle.h"
#include "store/whole_file.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_root.h"

namespace mc {
namespace {

namespace fs = std::filesystem;
using plat::HKEY_CURRENT_USER;

// Reads through the registry calls themselves rather than ReadBinaryValue, which pads short values
// with zeros and so would hide the stored length. A key or value that cannot be read gives an
// empty vector, which cannot be mistaken for a stored 260-byte value.
std::vector<std::uint8_t> StoredValue(const char* key_path, const char* name, plat::DWORD* type) {
  plat::HKEY key = nullptr;
  if (plat::RegOpenKeyA(HKEY_CURRENT_USER, key_path, &key) != plat::ERROR_SUCCESS) return {};
  std::vector<std::uint8_t> data(4096);
  plat::DWORD size = static_cast<plat::DWORD>(data.size());
  const plat::LONG result = plat::RegQueryValueExA(key, name, nullptr, type, data.data(), &size);
  plat::RegCloseKey(key);
  if (result != plat::ERROR_SUCCESS) return {};
  data.resize(size);
  return data;
}

bool KeyExists(const char* key_path) {
  plat::HKEY key = nullptr;
  if (plat::RegOpenKeyA(HKEY_CURRENT_USER, key_path, &key) != plat::ERROR_SUCCESS) return false;
  plat::RegCloseKey(key);
  return true;
}

// GoogleTest builds a new fixture for each test, so each gets its own root and may reuse a printer
// key such as Fax3 without seeing another test's values.
class StoreTest : public ::testing::Test {
 protected:
  mctest::TempRoot root_;
};

TEST_F(StoreTest, ReadOfAnAbsentKeyYieldsZerosAndCreatesNothing) {
  HeapBlock byte = ReadBinaryValue(HKEY_CURRENT_USER, "SoftWare\\ORVEL\\Nobody", "DoingCP", 1);
  ASSERT_TRUE(byte);
  EXPECT_EQ(byte[0], 0);
  EXPECT_FALSE(KeyExists("SoftWare\\ORVEL\\Nobody"));
  EXPECT_FALSE(KeyExists("SoftWare\\ORVEL"));
}

TEST_F(StoreTest, WriteCreatesTheKeyWithItsParentsAndReadsBackByLength) {
  const plat::BYTE three[] = {7, 8, 9};
  ASSERT_TRUE(WriteBinaryValue(HKEY_CURRENT_USER, "SoftWare\\ORVEL\\Fax1", "V", three, 3));
  EXPECT_TRUE(KeyExists("software\\orvel"));

  struct Case {
    plat::DWORD asked;
    std::vector<std::uint8_t> expected;
  };
  // A request shorter than the three stored bytes gets the first ones, and a longer one is filled
  // up with zeros: asking for 5 gives 7, 8, 9, 0, 0.
  const Case cases[] = {{1, {7}}, {3, {7, 8, 9}}, {5, {7, 8, 9, 0, 0}}};
  for (const Case& c : cases) {
    // The key and value names differ in case from those written, since registry names are matched
    // without regard to case.
    HeapBlock got = ReadBinaryValue(HKEY_CURRENT_USER, "SOFTWARE\\orvel\\FAX1", "v", c.asked);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::vector<std::uint8_t>(got.get(), got.get() + c.asked), c.expected)
        << "asked " << c.asked;
  }
}

TEST_F(StoreTest, WriteThatCannotOpenTheKeyReportsFalse) {
  // The wrapper is given the current platform before it is installed itself, so the calls it does
  // not override go on to the real backend. The ScopedPlatform comes after it and is therefore
  // destroyed first, while the wrapper still lives.
  struct NoKeys : plat::PlatformWrapper {
    using PlatformWrapper::PlatformWrapper;
    plat::LONG RegCreateKeyA(plat::HKEY, plat::LPCSTR, plat::HKEY*) override {
      return plat::ERROR_ACCESS_DENIED;
    }
  } no_keys(plat::Current());
  plat::ScopedPlatform scoped(no_keys);
  const plat::BYTE one = 1;
  EXPECT_FALSE(WriteBinaryValue(HKEY_CURRENT_USER, "SoftWare\\ORVEL\\F", "DoingCP", &one, 1));
}

TEST_F(StoreTest, OutputNamesArePublishedWithTheirZerosAndCleared) {
  ProgramKeyText key = {};
  ASSERT_TRUE(FormProgramKey("Fax1", key));
  OutputFileName first = MakeOutputFileName(key);
  OutputFileName second = MakeOutputFileName(key);
  ASSERT_TRUE(first && second);
  EXPECT_STRNE(first.get(), second.get());
  for (const char* name : {first.get(), second.get()}) {
    const std::string host = name;
    EXPECT_NE(host.find("CP_"), std::string::npos) << host;
    std::string unix_path = host;
    for (char& c : unix_path) c = c == '\\' ? '/' : c;
    ASSERT_TRUE(fs::exists(unix_path)) << unix_path;
    EXPECT_EQ(fs::file_size(unix_path), 0u);
  }
  plat::DWORD type = 0;
  std::vector<std::uint8_t> published =
      StoredValue("SoftWare\\ORVEL\\Fax1", "CurrentCoverPageFilesName", &type);
  EXPECT_EQ(type, plat::REG_BINARY);
  ASSERT_EQ(published.size(), 260u);
  // All 260 bytes are compared, including those behind the terminator, and against the second name
  // because it replaced the first under the same key.
  EXPECT_EQ(0, std::memcmp(published.data(), second.get(), 260));

  ClearCoverPageFileName(key);
  published = StoredValue("SoftWare\\ORVEL\\Fax1", "CurrentCoverPageFilesName", &type);
  EXPECT_EQ(type, plat::REG_BINARY);
  // The value stays in the key as 260 zeros; had it been deleted, StoredValue would give an empty
  // vector.
  EXPECT_EQ(published, std::vector<std::uint8_t>(260, 0));
}

TEST_F(StoreTest, AFailedTempNameIsPublishedAsZeros) {
  struct NoTempName : plat::PlatformWrapper {
    using PlatformWrapper::PlatformWrapper;
    plat::UINT GetTempFileNameA(plat::LPCSTR, plat::LPCSTR, plat::UINT, plat::LPSTR out) override {
      // The 7 letters and their terminator are left in the buffer although the call fails with 0,
      // so the test passes only if the helper clears the buffer instead of publishing it.
      std::memcpy(out, "garbage", 8);
      return 0;
    }
  } no_temp(plat::Current());
  ProgramKeyText key = {};
  ASSERT_TRUE(FormProgramKey("Fax2", key));
  plat::ScopedPlatform scoped(no_temp);
  OutputFileName name = MakeOutputFileName(key);
  ASSERT_TRUE(name);
  // A failed name is an allocated block holding an empty string, whereas a null result means there
  // was no memory for the block.
  EXPECT_EQ(name[0], '\0');
  plat::DWORD type = 0;
  EXPECT_EQ(StoredValue("SoftWare\\ORVEL\\Fax2", "CurrentCoverPageFilesName", &type),
            std::vector<std::uint8_t>(260, 0));
}

TEST_F(StoreTest, NoMemoryForAnOutputNameMakesAndPublishesNothing) {
  struct NoMalloc : plat::PlatformWrapper {
    using PlatformWrapper::PlatformWrapper;
    void* malloc(plat::SIZE_T) override { return nullptr; }
  } no_malloc(plat::Current());
  ProgramKeyText key = {};
  ASSERT_TRUE(FormProgramKey("Fax3", key));
  const std::vector<std::uint8_t> before(260, 'x');
  ASSERT_TRUE(WriteBinaryValue(plat::HKEY_CURRENT_USER, "SoftWare\\ORVEL\\Fax3",
                               "CurrentCoverPageFilesName", before.data(), 260));
  {
    plat::ScopedPlatform scoped(no_malloc);
    EXPECT_FALSE(MakeOutputFileName(key));
  }
  plat::DWORD type = 0;
  EXPECT_EQ(StoredValue("SoftWare\\ORVEL\\Fax3", "CurrentCoverPageFilesName", &type), before);
  // The Temp folder may be absent or empty; testing for it first keeps is_empty from throwing on a
  // missing path.
  EXPECT_FALSE(fs::exists(root_ / "Temp") && !fs::is_empty(root_ / "Temp"));
}

// A root whose Temp folder is too long for GetTempPathA's buffer: no name is made, and above all
// none in the current folder.
TEST_F(StoreTest, ATempFolderTooLongForItsBufferGivesNoName) {
  // Two names of 150 characters make the path longer than 300, while each stays below the 255 that
  // common file systems allow for one name.
  const fs::path long_root = root_ / std::string(150, 'r') / std::string(150, 'r');
  fs::create_directories(long_root);
  const fs::path here = root_ / "here";
  fs::create_directories(here);
  const fs::path old_cwd = fs::current_path();
  fs::current_path(here);
  {
    const mctest::MachineVariables none;
    const plat::posix::ScopedMachine machine(
        plat::posix::MachineAtRoot(long_root.string(), mctest::LookupOf(none)));
    ProgramKeyText key = {};
    ASSERT_TRUE(FormProgramKey("Fax3", key));
    OutputFileName name = MakeOutputFileName(key);
    ASSERT_TRUE(name);
    EXPECT_EQ(name[0], '\0');
    plat::DWORD type = 0;
    EXPECT_EQ(StoredValue("SoftWare\\ORVEL\\Fax3", "CurrentCoverPageFilesName", &type),
              std::vector<std::uint8_t>(260, 0));
  }
  fs::current_path(old_cwd);
  EXPECT_TRUE(fs::is_empty(here));
}

// ReadFile that delivers at most `chunk` bytes per call, failing or stalling after `limit`.
struct ShortReads : plat::PlatformWrapper {
  using PlatformWrapper::PlatformWrapper;
  plat::DWORD chunk = 0xFFFFFFFFu;
  // Counts over all calls on this object, together with delivered. For the 5000-byte body and a
  // limit of 4000, reads deliver up to 4000 bytes, then each further call delivers 0, as success
  // or as failure by fail_at_limit.
  plat::DWORD limit = 0xFFFFFFFFu;
  bool fail_at_limit = false;
  plat::DWORD high_part = 0;
  plat::DWORD delivered = 0;
  int calls = 0;
  plat::BOOL ReadFile(plat::HANDLE f, void* b, plat::DWORD n, plat::DWORD* r, void* o) override {
    ++calls;
    if (delivered >= limit) {
      *r = 0;
      return fail_at_limit ? plat::FALSE : plat::TRUE;
    }
    // The subtraction cannot wrap, since the check above has returned once delivered reached
    // limit. With a chunk of 333 the 5000 bytes take at least 16 reads, the last of 5 bytes when
    // the 15 before were full.
    const plat::BOOL ok =
        PlatformWrapper::ReadFile(f, b, std::min({n, chunk, limit - delivered}), r, o);
    delivered += *r;
    return ok;
  }
  plat::DWORD GetFileSize(plat::HANDLE f, plat::DWORD* high) override {
    const plat::DWORD low = PlatformWrapper::GetFileSize(f, high);
    if (high != nullptr && high_part != 0) *high = high_part;
    return low;
  }
};

TEST_F(StoreTest, LoadWholeFileYieldsAllOrNothing) {
  const fs::path folder = root_ / "files";
  fs::create_directories(folder / "a-folder");
  std::ofstream(folder / "empty");
  std::string body(5000, 'x');
  // Neighbouring bytes differ and the pattern repeats after 256 bytes, so a chunk of 333 put down
  // one chunk too early or late shows in the comparison.
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
  std::ofstream(folder / "body", std::ios::binary) << body;
  // 4 GiB - 1 bytes without taking room on the disk.
  std::ofstream(folder / "huge");
  // The largest 32-bit size equals INVALID_FILE_SIZE, the value GetFileSize also returns on
  // failure; with a bound of 2004 the load must yield nothing and read nothing.
  fs::resize_file(folder / "huge", 0xFFFFFFFFu);

  constexpr plat::DWORD kAny = 0xFFFFFFFFu;
  struct Case {
    const char* name;
    plat::DWORD max_bytes, chunk, limit;
    bool fail_at_limit;
    plat::DWORD high_part;
    // The second flag tells whether ReadFile was called at all: a file refused for its size must
    // not be read, while an empty one is still read at least once and yields a block.
    bool yields, reads;
  };
  const Case cases[] = {
      {"body", kAny, kAny, kAny, false, 0, true, true},
      {"body", 5000, kAny, kAny, false, 0, true, true},    // exactly the bound
      {"body", 4999, kAny, kAny, false, 0, false, false},  // one byte over: not even read
      {"body", kAny, 333, kAny, false, 0, true, true},     // many partial reads
      {"body", kAny, kAny, 4000, false, 0, false, true},   // the file "shrank": 0 bytes early
      {"body", kAny, kAny, 4000, true, 0, false, true},    // a read error
      {"body", kAny, kAny, kAny, false, 1, false, false},  // 4 GiB or more
      {"huge", 2004, kAny, kAny, false, 0, false, false},
      {"empty", kAny, kAny, kAny, false, 0, true, true},
      {"empty", 0, kAny, kAny, false, 0, true, true},
      {"missing", kAny, kAny, kAny, false, 0, false, false},
      {"a-folder", kAny, kAny, kAny, false, 0, false, false},
  };
  for (const Case& c : cases) {
    ShortReads reads(plat::Current());
    reads.chunk = c.chunk;
    reads.limit = c.limit;
    reads.fail_at_limit = c.fail_at_limit;
    reads.high_part = c.high_part;
    plat::ScopedPlatform scoped(reads);
    // A starting value that is no case's size shows that a failed load sets the size to 0 rather
    // than leaving it.
    plat::DWORD size = 12345;
    const std::string path = (folder / c.name).string();
    HeapBlock block = LoadWholeFile(path.c_str(), c.max_bytes, &size);
    SCOPED_TRACE(std::string(c.name) + " max " + std::to_string(c.max_bytes) + " chunk " +
                 std::to_string(c.chunk) + " limit " + std::to_string(c.limit));
    EXPECT_EQ(static_cast<bool>(block), c.yields);
    EXPECT_EQ(reads.calls > 0, c.reads);
    if (!c.yields) {
      EXPECT_EQ(size, 0u);
    } else if (std::string(c.name) == "body") {
      ASSERT_EQ(size, body.size());
      EXPECT_EQ(0, std::memcmp(block.get(), body.data(), body.size()));
    } else {
      EXPECT_EQ(size, 0u);
    }
  }
}

TEST_F(StoreTest, LoadWholeFileOfAFileHeldOpenWithoutSharingYieldsNothing) {
  const std::string path = (root_ / "held").string();
  std::ofstream(path) << "data";
  // Share mode 0 refuses every other open until the holder is closed, after which the same load
  // yields the 4 bytes.
  plat::HANDLE holder =
      plat::CreateFileA(path.c_str(), plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING,
                        plat::FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, plat::INVALID_HANDLE_VALUE);
  plat::DWORD size = 1;
  EXPECT_FALSE(LoadWholeFile(path.c_str(), 4, &size));
  EXPECT_EQ(size, 0u);
  plat::CloseHandle(holder);
  EXPECT_TRUE(LoadWholeFile(path.c_str(), 4, &size));
  EXPECT_EQ(size, 4u);
}

}  // namespace
}  // namespace mc

namespace mc {
namespace {

// A closer that notes what it closes.
struct NotingCloser {
  // Points to a list outside the handles, so closes made by their destructors can still be checked
  // afterwards.
  std::vector<int>* closed = nullptr;
  static bool Valid(int handle) { return handle != 0; }
  void Close(int handle) const { closed->push_back(handle); }
};
using NotedHandle = UniqueHandle<int, NotingCloser>;

TEST(UniqueHandle, ClosesWhatItHoldsOnceAndNothingGivenUp) {
  std::vector<int> closed;
  {
    NotedHandle none(0, NotingCloser{&closed});  // a failed call's null handle
    NotedHandle a(1, NotingCloser{&closed});
    NotedHandle b(2, NotingCloser{&closed});
    NotedHandle moved(std::move(a));
    EXPECT_EQ(a.get(), 0);
    EXPECT_FALSE(a);
    EXPECT_TRUE(moved);
    EXPECT_EQ(b.release(), 2);
    NotedHandle c(3, NotingCloser{&closed});
    c.reset(4);
    EXPECT_EQ(closed, std::vector<int>{3});
    // Assignment closes the 4 that c held and hands it 1, leaving moved empty.
    c = std::move(moved);
    EXPECT_EQ(closed, (std::vector<int>{3, 4}));
  }
  // Of the five handles only c still held something at the end of the block, so its 1 is the last
  // closed.
  EXPECT_EQ(closed, (std::vector<int>{3, 4, 1}));
}

}  // namespace
}  // namespace mc
