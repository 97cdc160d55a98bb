#include "platform/posix/kernel32/module.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/posix/base/last_error.h"
#include "platform/posix/kernel32/pe_image.h"
#include "tests/support/pe_builder.h"
#include "tests/support/temp_root.h"

namespace {

namespace px = plat::posix;
using mctest::PeBuilder;
using plat::DWORD;

const std::map<std::uint32_t, std::u16string> kStrings = {
    {1, u"Sender"}, {17, u"Fax \u00e9"}, {20, u""}};

std::string ProgramPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

TEST(GetModuleFileNameA, GivesProgramPathAndTruncatesLikeWin32) {
  const std::string full = ProgramPath();
  const auto length = static_cast<DWORD>(full.size());
  struct Case {
    DWORD size;
    DWORD result;
    std::string text;
    DWORD error;  // 0: not set by the call
  } cases[] = {
      {plat::MAX_PATH, length, full, 0},
      {length + 1, length, full, 0},
      {length, length, full.substr(0, length - 1), plat::ERROR_INSUFFICIENT_BUFFER},
      {1, 1, "", plat::ERROR_INSUFFICIENT_BUFFER},
  };
  for (const plat::HMODULE module : {static_cast<plat::HMODULE>(nullptr), px::ProgramInstance()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.size);
      px::SetError(0);
      std::vector<char> buffer(c.size + 1, '#');
      EXPECT_EQ(px::GetModuleFileNameA(module, buffer.data(), c.size), c.result);
      EXPECT_EQ(std::string(buffer.data()), c.text);
      EXPECT_EQ(buffer[c.size], '#');  // nothing written past `size`
      EXPECT_EQ(px::LastError(), c.error);
    }
  }
}

class LoadLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = root_.path().string();
    std::filesystem::create_directories(root_ / "sub");
    std::filesystem::create_directories(root_ / "folder.dll");
    PeBuilder::Write(base_ + "/QEVAREC.DLL", PeBuilder::Build(kStrings));
    PeBuilder::Write(base_ + "/sub/OnPath.dll", PeBuilder::Build(kStrings));
    std::ofstream(root_ / "text.dll") << "MZ but not much else";
    ASSERT_EQ(::mkfifo((root_ / "fifo.dll").c_str(), 0600), 0);
    std::ofstream(root_ / "huge.dll");
    std::filesystem::resize_file(root_ / "huge.dll", (64u << 20) + 1);
  }
  mctest::TempRoot root_;
  std::string base_;
};

TEST_F(LoadLibraryTest, FindsPeFilesAndRefusesOthers) {
  struct Case {
    std::string name;
    std::string found;  // host path relative to the root; empty when the load fails
    DWORD error;
  } cases[] = {
      {base_ + "\\qevarec.dll", "QEVAREC.DLL", 0},
      {base_ + "/QevaRec", "QEVAREC.DLL", 0},  // ".dll" is added to a name without extension
      {base_ + "/text.dll", "", plat::ERROR_BAD_EXE_FORMAT},
      {base_ + "/missing.dll", "", plat::ERROR_MOD_NOT_FOUND},
      {base_ + "/nodir/QEVAREC.DLL", "", plat::ERROR_MOD_NOT_FOUND},
      {base_ + "/folder.dll", "", plat::ERROR_ACCESS_DENIED},
      {base_ + "/fifo.dll", "", plat::ERROR_ACCESS_DENIED},
      {base_ + "/huge.dll", "", plat::ERROR_BAD_EXE_FORMAT},  // above 64 MiB: not read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plat::HMODULE module = px::LoadLibraryA(c.name.c_str());
    if (c.found.empty()) {
      EXPECT_EQ(module, nullptr);
      EXPECT_EQ(px::LastError(), c.error);
      continue;
    }
    ASSERT_NE(module, nullptr);
    char path[plat::MAX_PATH];
    ASSERT_GT(px::GetModuleFileNameA(module, path, sizeof path), 0u);
    EXPECT_EQ(std::string(path), base_ + "/" + c.found);
    EXPECT_TRUE(px::FreeLibrary(module));
    EXPECT_FALSE(px::FreeLibrary(module));
  }
  EXPECT_FALSE(px::FreeLibrary(nullptr));
  EXPECT_EQ(px::LastError(), plat::ERROR_INVALID_HANDLE);
}

TEST_F(LoadLibraryTest, SearchesCurrentFolderThenPathForBareNames) {
  const std::string old_cwd = std::filesystem::current_path().string();
  const char* old_path = std::getenv("PATH");
  const std::string saved_path = old_path != nullptr ? old_path : "";
  ASSERT_EQ(::chdir(base_.c_str()), 0);
  ::setenv("PATH", (base_ + "/nothing:" + base_ + "/sub").c_str(), 1);
  struct Case {
    const char* name;
    std::string found;
  } cases[] = {
      {"qevarec.DLL", base_ + "/QEVAREC.DLL"},
      {"ONPATH.dll", base_ + "/sub/OnPath.dll"},
      {"nowhere.dll", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plat::HMODULE module = px::LoadLibraryA(c.name);
    char path[plat::MAX_PATH] = {};
    if (module != nullptr) px::GetModuleFileNameA(module, path, sizeof path);
    EXPECT_EQ(std::string(path), c.found);
    if (module != nullptr) px::FreeLibrary(module);
  }
  ::setenv("PATH", saved_path.c_str(), 1);
  ASSERT_EQ(::chdir(old_cwd.c_str()), 0);
}

TEST(PeImage, ReadsStringTablesOfAResourceLibrary) {
  const std::vector<std::uint8_t> bytes = PeBuilder::Build(kStrings);
  const auto image = px::PeImage::Parse(bytes);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->machine(), 0x14C);
  ASSERT_EQ(image->sections().size(), 1u);
  EXPECT_EQ(image->sections()[0].name, ".rsrc");
  struct Case {
    std::uint32_t id;
    std::optional<std::u16string> text;
  } cases[] = {
      {1, u"Sender"},          {17, u"Fax \u00e9"}, {20, u""}, {2, u""},  // in a block, but empty
      {40, std::nullopt},                                                 // no such block
      {0x10000, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(image->FindStringResource(c.id), c.text);
  }
}

TEST(PeImage, RefusesInconsistentHeaders) {
  const std::vector<std::uint8_t> good = PeBuilder::Build(kStrings);
  using Edit = void (*)(std::vector<std::uint8_t>&);
  struct Case {
    const char* what;
    Edit edit;
  } cases[] = {
      {"no MZ", [](auto& b) { b[0] = 'Z'; }},
      {"e_lfanew past the end", [](auto& b) { PeBuilder::Put32(b, 0x3C, 0xFFFFFFF0u); }},
      {"e_lfanew near the end", [](auto& b) { PeBuilder::Put32(b, 0x3C, b.size() - 8); }},
      {"no PE signature", [](auto& b) { b[PeBuilder::kNtHeaders + 2] = 'X'; }},
      {"unknown optional magic",
       [](auto& b) { PeBuilder::Put16(b, PeBuilder::kOptionalHeader, 0x107); }},
      {"optional header too small",
       [](auto& b) { PeBuilder::Put16(b, PeBuilder::kNtHeaders + 20, 64); }},
      {"too many data directories",
       [](auto& b) { PeBuilder::Put32(b, PeBuilder::kOptionalHeader + 92, 17); }},
      {"too many sections", [](auto& b) { PeBuilder::Put16(b, PeBuilder::kNtHeaders + 6, 97); }},
      {"section table past the end",
       [](auto& b) { PeBuilder::Put16(b, PeBuilder::kNtHeaders + 6, 90); }},
      {"raw data past the end",
       [](auto& b) { PeBuilder::Put32(b, PeBuilder::kSectionTable + 16, b.size()); }},
      {"raw offset wraps",
       [](auto& b) { PeBuilder::Put32(b, PeBuilder::kSectionTable + 20, 0xFFFFFF00u); }},
      {"section beyond 4 GiB",
       [](auto& b) { PeBuilder::Put32(b, PeBuilder::kSectionTable + 12, 0xFFFFFF00u); }},
      {"cut inside the DOS header", [](auto& b) { b.resize(63); }},
      {"cut inside the file header", [](auto& b) { b.resize(PeBuilder::kNtHeaders + 10); }},
      {"cut inside the section table", [](auto& b) { b.resize(PeBuilder::kSectionTable + 20); }},
      {"cut inside the raw data", [](auto& b) { b.resize(b.size() - 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = good;
    c.edit(bytes);
    EXPECT_FALSE(px::PeImage::Parse(bytes).has_value());
  }
}

TEST(PeImage, StringLookupStaysInsideDamagedResources) {
  const std::vector<std::uint8_t> good = PeBuilder::Build(kStrings);
  const std::size_t rsrc = PeBuilder::kRawData;
  // Each edit breaks one link of the chain root -> type -> block -> language -> data -> table.
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {"root entry counts huge", rsrc + 12, 0xFFFFFFFFu},
      {"type offset out of range", rsrc + 20, 0x8000FFF0u},
      {"type is not a directory", rsrc + 20, 24},
      {"data rva outside sections", rsrc + 24 + 16 + 8 * 2 + 24 * 2, 0x9000},
      {"data size past the section", rsrc + 24 + 16 + 8 * 2 + 24 * 2 + 4, 0x10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = good;
    PeBuilder::Put32(bytes, c.at, c.value);
    const auto image = px::PeImage::Parse(bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_FALSE(image->FindStringResource(1).has_value());
  }
}

}  // namespace
