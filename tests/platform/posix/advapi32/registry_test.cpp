#include "platform/posix/advapi32/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/advapi32/registry_admin.h"
#include "tests/support/registry_tool.h"
#include "tests/support/temp_root.h"

namespace {

namespace px = plat::posix;
using plat::BYTE;
using plat::DWORD;
using plat::HKEY;
using plat::HKEY_CURRENT_USER;
using plat::LONG;

struct KeyCloser {
  void operator()(plat::HKEY__* key) const { px::RegCloseKey(key); }
};
using Key = std::unique_ptr<plat::HKEY__, KeyCloser>;

Key Create(const char* path, HKEY root = HKEY_CURRENT_USER) {
  HKEY key = nullptr;
  EXPECT_EQ(px::RegCreateKeyA(root, path, &key), plat::ERROR_SUCCESS) << path;
  return Key(key);
}

Key Open(const char* path, HKEY root = HKEY_CURRENT_USER) {
  HKEY key = nullptr;
  EXPECT_EQ(px::RegOpenKeyA(root, path, &key), plat::ERROR_SUCCESS) << path;
  return Key(key);
}

std::string PathOf(HKEY key) {
  std::string path;
  EXPECT_EQ(px::RegistryKeyPath(key, &path), plat::ERROR_SUCCESS);
  return path;
}

LONG SetBytes(HKEY key, const char* name, const std::vector<BYTE>& bytes,
              DWORD type = plat::REG_BINARY) {
  return px::RegSetValueExA(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
}

std::vector<BYTE> Get(HKEY key, const char* name) {
  DWORD size = 0;
  EXPECT_EQ(px::RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size), plat::ERROR_SUCCESS)
      << name;
  std::vector<BYTE> bytes(size);
  EXPECT_EQ(px::RegQueryValueExA(key, name, nullptr, nullptr, bytes.data(), &size),
            plat::ERROR_SUCCESS);
  return bytes;
}

TEST(Registry, KeyPathFormsNameOneKey) {
  mctest::TempRoot root;
  Key made = Create("SoftWare\\ORVEL\\\\\\\\srv\\Fax");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(PathOf(made.get()), "SoftWare\\ORVEL\\srv\\Fax");
  ASSERT_EQ(SetBytes(made.get(), "DoingCP", {1}), plat::ERROR_SUCCESS);

  const char* spellings[] = {
      "SoftWare\\ORVEL\\srv\\Fax",
      "software\\orvel\\SRV\\fax",
      "SoftWare\\ORVEL\\srv\\Fax\\",
      "SOFTWARE\\\\ORVEL\\\\\\srv\\\\FAX",
  };
  for (const char* spelling : spellings) {
    SCOPED_TRACE(spelling);
    Key opened = Open(spelling);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(PathOf(opened.get()), "SoftWare\\ORVEL\\srv\\Fax");  // case first written
    EXPECT_EQ(Get(opened.get(), "doingcp"), std::vector<BYTE>{1});
    Key again = Create(spelling);  // an existing key is opened, not made twice
    EXPECT_EQ(PathOf(again.get()), "SoftWare\\ORVEL\\srv\\Fax");
  }
  // Every missing parent was made on the way, with one key per level.
  for (const char* parent : {"SoftWare", "software\\orvel", "SOFTWARE\\ORVEL\\SRV"}) {
    SCOPED_TRACE(parent);
    Key opened = Open(parent);
    std::vector<std::string> subkeys;
    ASSERT_EQ(px::RegistryEnumSubKeys(opened.get(), &subkeys), plat::ERROR_SUCCESS);
    EXPECT_EQ(subkeys.size(), 1u);
  }
  // A key handle serves as the root of further paths; null and empty paths name the key itself.
  Key orvel = Open("SoftWare\\ORVEL");
  Key fax = Open("SRV\\FAX", orvel.get());
  EXPECT_EQ(PathOf(fax.get()), "SoftWare\\ORVEL\\srv\\Fax");
  Key child = Create("Sub\\Deeper", fax.get());
  EXPECT_EQ(PathOf(child.get()), "SoftWare\\ORVEL\\srv\\Fax\\Sub\\Deeper");
  for (const char* self : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_EQ(PathOf(Open(self, orvel.get()).get()), "SoftWare\\ORVEL");
    EXPECT_EQ(PathOf(Open(self).get()), "");
  }
  // A path relative to a key may not begin with a separator, as on Windows.
  for (const char* rooted : {"\\", "\\SoftWare\\ORVEL"}) {
    HKEY key = nullptr;
    EXPECT_EQ(px::RegOpenKeyA(HKEY_CURRENT_USER, rooted, &key), plat::ERROR_BAD_PATHNAME);
    EXPECT_EQ(px::RegCreateKeyA(orvel.get(), rooted, &key), plat::ERROR_BAD_PATHNAME);
    EXPECT_EQ(key, nullptr);
  }
}

TEST(Registry, OpenOfAbsentKeyCreatesNothing) {
  mctest::TempRoot root;
  for (const char* path : {"SoftWare\\ORVEL\\Fax1", "SoftWare", "x\\\\y"}) {
    SCOPED_TRACE(path);
    HKEY key = reinterpret_cast<HKEY>(std::intptr_t{1});
    EXPECT_EQ(px::RegOpenKeyA(HKEY_CURRENT_USER, path, &key), plat::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
  }
  std::vector<std::string> subkeys;
  ASSERT_EQ(px::RegistryEnumSubKeys(HKEY_CURRENT_USER, &subkeys), plat::ERROR_SUCCESS);
  EXPECT_TRUE(subkeys.empty());
  // Values set straight on HKEY_CURRENT_USER live on its root.
  ASSERT_EQ(SetBytes(HKEY_CURRENT_USER, "Top", {7}), plat::ERROR_SUCCESS);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "TOP"), std::vector<BYTE>{7});
}

TEST(Registry, QueryFillsOnlyWhenTheValueFits) {
  mctest::TempRoot root;
  Key key = Create("SoftWare\\ORVEL\\Fax1");
  const std::vector<BYTE> value = {1, 2, 3, 4};
  ASSERT_EQ(SetBytes(key.get(), "CurrentCoverPageFilesName", value), plat::ERROR_SUCCESS);

  struct Case {
    DWORD room;
    LONG result;
  } cases[] = {{0, plat::ERROR_MORE_DATA},
               {3, plat::ERROR_MORE_DATA},
               {4, plat::ERROR_SUCCESS},
               {8, plat::ERROR_SUCCESS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    std::array<BYTE, 8> buffer;
    buffer.fill(0xEE);
    DWORD size = c.room;
    DWORD type = 0;
    EXPECT_EQ(px::RegQueryValueExA(key.get(), "currentcoverpagefilesname", nullptr, &type,
                                   buffer.data(), &size),
              c.result);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, plat::REG_BINARY);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      const bool written = c.result == plat::ERROR_SUCCESS && i < value.size();
      EXPECT_EQ(buffer[i], written ? value[i] : 0xEE) << "byte " << i;
    }
  }
  // Size only, type only, and a value that is not there.
  DWORD size = 0;
  EXPECT_EQ(px::RegQueryValueExA(key.get(), "CurrentCoverPageFilesName", nullptr, nullptr, nullptr,
                                 &size),
            plat::ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  DWORD type = 0;
  EXPECT_EQ(px::RegQueryValueExA(key.get(), "CurrentCoverPageFilesName", nullptr, &type, nullptr,
                                 nullptr),
            plat::ERROR_SUCCESS);
  EXPECT_EQ(type, plat::REG_BINARY);
  size = 4;
  BYTE untouched[4] = {9, 9, 9, 9};
  EXPECT_EQ(px::RegQueryValueExA(key.get(), "DoingCP", nullptr, nullptr, untouched, &size),
            plat::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(untouched[0], 9);
  DWORD reserved = 0;
  EXPECT_EQ(px::RegQueryValueExA(key.get(), "CurrentCoverPageFilesName", &reserved, nullptr,
                                 nullptr, &size),
            plat::ERROR_INVALID_PARAMETER);
}

TEST(Registry, OverwriteKeepsOneValueAndItsFirstName) {
  mctest::TempRoot root;
  Key key = Create("SoftWare\\ORVEL\\Fax1");
  ASSERT_EQ(SetBytes(key.get(), "DoingCP", {1}), plat::ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(key.get(), "Other", {}), plat::ERROR_SUCCESS);  // empty value is kept
  ASSERT_EQ(SetBytes(key.get(), "DOINGCP", {0, 0, 0, 0}, plat::REG_DWORD), plat::ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(key.get(), nullptr, {5}), plat::ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(key.get(), "", {6}, plat::REG_SZ), plat::ERROR_SUCCESS);  // same default

  std::vector<px::RegistryValue> values;
  ASSERT_EQ(px::RegistryEnumValues(key.get(), &values), plat::ERROR_SUCCESS);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].name, "DoingCP");
  EXPECT_EQ(values[0].type, plat::REG_DWORD);
  EXPECT_EQ(values[0].data, (std::vector<BYTE>{0, 0, 0, 0}));
  EXPECT_EQ(values[1].name, "Other");
  EXPECT_TRUE(values[1].data.empty());
  EXPECT_EQ(values[2].name, "");
  EXPECT_EQ(values[2].type, plat::REG_SZ);
  EXPECT_EQ(Get(key.get(), nullptr), std::vector<BYTE>{6});
  EXPECT_EQ(px::RegSetValueExA(key.get(), "Bad", 0, plat::REG_BINARY, nullptr, 4),
            plat::ERROR_NOACCESS);
}

TEST(Registry, SecondConnectionSeesWrites) {
  mctest::TempRoot root;
  Key writer = Create("SoftWare\\ORVEL\\Fax1");
  Key reader = Open("SoftWare\\ORVEL\\Fax1");  // its own connection to the hive
  for (BYTE round : {1, 0, 1}) {
    ASSERT_EQ(SetBytes(writer.get(), "DoingCP", {round}), plat::ERROR_SUCCESS);
    EXPECT_EQ(Get(reader.get(), "DoingCP"), std::vector<BYTE>{round});
  }
  // The hive and the files SQLite keeps beside it while it is open are the owner's alone.
  for (const char* file : {"registry.sqlite3", "registry.sqlite3-wal", "registry.sqlite3-shm"}) {
    struct stat info {};
    ASSERT_EQ(::stat((root / file).c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
  writer.reset();
  reader.reset();
  EXPECT_EQ(Get(Open("SOFTWARE\\orvel\\FAX1").get(), "DoingCP"), std::vector<BYTE>{1});
}

// The process keeps its statements prepared from call to call; none of them may keep a read of
// the hive open past its call, or the process would go on seeing the hive as it was then.
TEST(Registry, EveryCallSeesWhatAnotherProcessCommittedBeforeIt) {
  mctest::TempRoot root;
  Key key = Create("SoftWare\\ORVEL\\Fax1");
  ASSERT_EQ(SetBytes(key.get(), "First", {9}), plat::ERROR_SUCCESS);
  for (const char* hex : {"01", "00", "0102"}) {
    SCOPED_TRACE(hex);
    ASSERT_TRUE(mctest::SetBinaryValue("DoingCP", hex));  // makecover-reg, another process
    std::vector<BYTE> expected;
    for (std::size_t at = 0; hex[at] != '\0'; at += 2) {
      expected.push_back(static_cast<BYTE>(std::stoi(std::string(hex + at, 2), nullptr, 16)));
    }
    EXPECT_EQ(Get(key.get(), "DoingCP"), expected);
    std::vector<px::RegistryValue> values;
    ASSERT_EQ(px::RegistryEnumValues(key.get(), &values), plat::ERROR_SUCCESS);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].data, expected);
    std::vector<std::string> subkeys;
    ASSERT_EQ(px::RegistryEnumSubKeys(Open("SoftWare").get(), &subkeys), plat::ERROR_SUCCESS);
    EXPECT_EQ(subkeys, std::vector<std::string>{"ORVEL"});
  }
  // A key made by the other process is found by the next walk of this one.
  ASSERT_TRUE(mctest::SetBinaryValue("v", "07", "HKCU\\SoftWare\\ORVEL\\Fax2"));
  EXPECT_EQ(Get(Open("SoftWare\\ORVEL\\Fax2").get(), "v"), std::vector<BYTE>{7});
}

TEST(Registry, BadHandlesAndDeletedKeysFail) {
  mctest::TempRoot root;
  HKEY key = nullptr;
  const HKEY local_machine =
      reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000002u)));
  EXPECT_EQ(px::RegCreateKeyA(local_machine, "SoftWare", &key), plat::ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetBytes(local_machine, "x", {1}), plat::ERROR_INVALID_HANDLE);
  EXPECT_EQ(px::RegCreateKeyA(HKEY_CURRENT_USER, "SoftWare", nullptr),
            plat::ERROR_INVALID_PARAMETER);

  ASSERT_EQ(px::RegCreateKeyA(HKEY_CURRENT_USER, "SoftWare\\ORVEL\\Fax1", &key),
            plat::ERROR_SUCCESS);
  EXPECT_EQ(px::RegCloseKey(key), plat::ERROR_SUCCESS);
  EXPECT_EQ(px::RegCloseKey(key), plat::ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetBytes(key, "x", {1}), plat::ERROR_INVALID_HANDLE);
  EXPECT_EQ(px::RegCloseKey(HKEY_CURRENT_USER), plat::ERROR_SUCCESS);

  // Deleting a key takes its subkeys and values; handles still open on it then fail.
  Key fax = Open("SoftWare\\ORVEL\\Fax1");
  Key sub = Create("Sub", fax.get());
  ASSERT_EQ(SetBytes(sub.get(), "v", {1}), plat::ERROR_SUCCESS);
  ASSERT_EQ(px::RegistryDeleteTree(HKEY_CURRENT_USER, "softWARE\\orvel"), plat::ERROR_SUCCESS);
  EXPECT_EQ(SetBytes(sub.get(), "v", {2}), plat::ERROR_KEY_DELETED);
  EXPECT_EQ(px::RegCreateKeyA(fax.get(), "Again", &key), plat::ERROR_KEY_DELETED);
  EXPECT_EQ(px::RegOpenKeyA(HKEY_CURRENT_USER, "SoftWare\\ORVEL", &key),
            plat::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(PathOf(Open("SoftWare").get()), "SoftWare");
  EXPECT_EQ(px::RegistryDeleteTree(HKEY_CURRENT_USER, "SoftWare\\ORVEL"),
            plat::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(px::RegistryDeleteTree(HKEY_CURRENT_USER, ""), plat::ERROR_INVALID_PARAMETER);
  EXPECT_EQ(px::RegistryDeleteValue(HKEY_CURRENT_USER, "none"), plat::ERROR_FILE_NOT_FOUND);
  std::string problem;
  EXPECT_TRUE(px::RegistryIntegrityOk(&problem)) << problem;
}

TEST(Registry, DamagedHiveFailsCleanly) {
  mctest::TempRoot root;
  std::ofstream(root / "registry.sqlite3") << std::string(4096, 'x');
  HKEY key = nullptr;
  EXPECT_EQ(px::RegCreateKeyA(HKEY_CURRENT_USER, "SoftWare", &key), plat::ERROR_BADDB);
  EXPECT_EQ(key, nullptr);
  DWORD size = 0;
  EXPECT_EQ(px::RegQueryValueExA(HKEY_CURRENT_USER, "x", nullptr, nullptr, nullptr, &size),
            plat::ERROR_BADDB);
  std::string problem;
  EXPECT_FALSE(px::RegistryIntegrityOk(&problem));
  EXPECT_FALSE(problem.empty());
}

TEST(Registry, ConcurrentWritersLeaveASoundHive) {
  mctest::TempRoot root;
  constexpr int kWriters = 4;
  constexpr int kRounds = 40;
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      const std::string own = "Writer" + std::to_string(writer);
      for (int round = 0; round < kRounds; ++round) {
        HKEY key = nullptr;
        if (px::RegCreateKeyA(HKEY_CURRENT_USER, "SoftWare\\ORVEL\\Fax1", &key) != 0) {
          ++failures;
          continue;
        }
        const BYTE doing = static_cast<BYTE>(round & 1);
        const BYTE mark[2] = {static_cast<BYTE>(writer), static_cast<BYTE>(round)};
        failures += px::RegSetValueExA(key, "DoingCP", 0, plat::REG_BINARY, &doing, 1) != 0;
        failures += px::RegSetValueExA(key, own.c_str(), 0, plat::REG_BINARY, mark, 2) != 0;
        px::RegCloseKey(key);
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string problem;
  EXPECT_TRUE(px::RegistryIntegrityOk(&problem)) << problem;
  Key key = Open("SoftWare\\ORVEL\\Fax1");
  std::vector<px::RegistryValue> values;
  ASSERT_EQ(px::RegistryEnumValues(key.get(), &values), plat::ERROR_SUCCESS);
  EXPECT_EQ(values.size(), static_cast<std::size_t>(kWriters + 1));
  for (int writer = 0; writer < kWriters; ++writer) {
    EXPECT_EQ(Get(key.get(), ("writer" + std::to_string(writer)).c_str()),
              (std::vector<BYTE>{static_cast<BYTE>(writer), kRounds - 1}));
  }
  std::vector<std::string> subkeys;
  ASSERT_EQ(px::RegistryEnumSubKeys(HKEY_CURRENT_USER, &subkeys), plat::ERROR_SUCCESS);
  EXPECT_EQ(subkeys, std::vector<std::string>{"SoftWare"});
}

}  // namespace
