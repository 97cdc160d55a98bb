// Runs the built makecover-reg (found through MAKECOVER_BIN) against a private root.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/advapi32/registry.h"
#include "tests/support/numbered_name.h"
#include "tests/support/temp_root.h"

namespace {

namespace px = plat::posix;
using plat::BYTE;
using plat::DWORD;

// Runs makecover-reg through the shell and compares its exit code and exact text with what a user
// should see. Reg builds the command line for a TempRoot and returns a Result. What was stored is
// also read back through the registry functions in this process, by Stored, so a value is not
// judged by the tool's own printing alone. Within a test the runs share one root and build on each
// other, so the order of the calls matters.
struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

// Wraps an argument in single quotes for the shell, which keeps the backslashes of key names as
// they are. A quote inside is written as '\'' : close, escaped quote, open again.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A missing or empty file gives an empty string: inserting nothing only sets the string stream's
// fail bit, which is not looked at.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Without MAKECOVER_BIN the tool is looked for in bin below the current folder, so the tests then
// depend on where they are started.
std::string Tool() {
  const char* bin = std::getenv("MAKECOVER_BIN");
  return std::string(bin != nullptr ? bin : "bin") + "/makecover-reg";
}

// The captured streams go to "out" and "err" in the root, beside the hive, and are overwritten by
// each run. A shell that did not end normally gives -1, which no test expects.
Result Reg(const mctest::TempRoot& root, const std::vector<std::string>& args) {
  // The tool finds the root as the driver's program does: in its environment.
  std::string command = "MAKECOVER_ROOT=" + Quote(root.path().string()) + " " + Quote(Tool());
  for (const std::string& arg : args) {
    command += ' ';
    command += Quote(arg);
  }
  command += " >";
  command += Quote((root / "out").string());
  command += " 2>";
  command += Quote((root / "err").string());
  const int status = std::system(command.c_str());
  Result result;
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = Slurp(root / "out");
  result.err = Slurp(root / "err");
  return result;
}

constexpr char kKey[] = "HKCU\\SoftWare\\ORVEL\\Fax1";
constexpr char kDone[] = "The operation completed successfully.\n";
constexpr char kNotFound[] =
    "ERROR: The system was unable to find the specified registry key or value.\n";

// Reads a value of Fax1 without the tool; a null name means the key's default value. It is given
// no root, so the test's TempRoot must still be alive. Because it returns a value it can only use
// EXPECT, as gtest's ASSERT macros need a void function.
std::vector<BYTE> Stored(const char* name) {
  plat::HKEY key = nullptr;
  std::vector<BYTE> bytes(64);
  // Goes in as the room available and comes back as the bytes used, to which the result is cut.
  // Data longer than 64 bytes would make the query return an error and fail the test.
  DWORD size = static_cast<DWORD>(bytes.size());
  EXPECT_EQ(px::RegOpenKeyA(plat::HKEY_CURRENT_USER, "SoftWare\\ORVEL\\Fax1", &key), 0);
  EXPECT_EQ(px::RegQueryValueExA(key, name, nullptr, nullptr, bytes.data(), &size), 0) << name;
  px::RegCloseKey(key);
  bytes.resize(size);
  return bytes;
}

// Sends each value type in through "add", checks the bytes stored, then checks how "query" prints
// them.
TEST(MakecoverReg, AddThenQueryRoundTrips) {
  mctest::TempRoot root;
  // The stored bytes differ from the text in several ways. "Fax one" has 7 letters but stores 8
  // bytes, as the NUL counts. 0x1F becomes 1F 00 00 00, low byte first. 4294967295 is the largest
  // number that fits in 32 bits. Binary data prints in upper case and numbers in lower case, and
  // empty data is a value of zero bytes, not a missing one.
  struct Case {
    std::vector<std::string> value;  // /v NAME or /ve
    const char* type;
    const char* data;
    const char* line;  // the value's line in the query output
    std::vector<BYTE> bytes;
  } cases[] = {
      {{"/v", "DoingCP"}, "REG_BINARY", "0100ab", "DoingCP    REG_BINARY    0100AB", {1, 0, 0xAB}},
      {{"/v", "Name"},
       "REG_SZ",
       "Fax one",
       "Name    REG_SZ    Fax one",
       {'F', 'a', 'x', ' ', 'o', 'n', 'e', 0}},
      {{"/v", "Hex"}, "REG_DWORD", "0x1F", "Hex    REG_DWORD    0x1f", {0x1F, 0, 0, 0}},
      {{"/v", "Dec"},
       "reg_dword",
       "4294967295",
       "Dec    REG_DWORD    0xffffffff",
       {0xFF, 0xFF, 0xFF, 0xFF}},
      {{"/v", "Empty"}, "REG_BINARY", "", "Empty    REG_BINARY    ", {}},
      {{"/ve"}, "REG_SZ", "x", "(Default)    REG_SZ    x", {'x', 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> add = {"add", kKey};
    add.insert(add.end(), c.value.begin(), c.value.end());
    add.insert(add.end(), {"/t", c.type, "/d", c.data});
    Result added = Reg(root, add);
    EXPECT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(added.out, kDone);
    // Two words mean /v and a name; the single word /ve means the default value, which Stored
    // takes as null.
    EXPECT_EQ(Stored(c.value.size() == 2 ? c.value[1].c_str() : nullptr), c.bytes);

    // Both spellings of the root, in any case; the key is shown as it was first written.
    for (const char* spelling :
         {"hkcu\\software\\orvel\\FAX1", "HKEY_CURRENT_USER\\SoftWare\\ORVEL\\Fax1"}) {
      std::vector<std::string> query = {"query", spelling};
      query.insert(query.end(), c.value.begin(), c.value.end());
      Result queried = Reg(root, query);
      EXPECT_EQ(queried.code, 0) << queried.err;
      EXPECT_EQ(queried.out,
                std::string("\nHKEY_CURRENT_USER\\SoftWare\\ORVEL\\Fax1\n    ") + c.line + "\n\n");
    }
  }
}

// Fixes the order of a listing: values as they were first added, then subkeys after an empty line.
TEST(MakecoverReg, QueryOfAKeyListsValuesThenSubkeys) {
  mctest::TempRoot root;
  // The second request doubles the separator before Sub, which counts as one, and has no /v, so it
  // only makes the key. The third writes "doingcp" over DoingCP: names ignore case, and /f allows
  // the replacement.
  for (const std::vector<std::string>& add : std::vector<std::vector<std::string>>{
           {"add", kKey, "/v", "DoingCP", "/t", "REG_BINARY", "/d", "00"},
           {"add", std::string(kKey) + "\\\\Sub"},
           {"add", kKey, "/v", "doingcp", "/t", "REG_BINARY", "/d", "01", "/f"},
           {"add", kKey, "/v", "CurrentCoverPageFilesName", "/t", "REG_BINARY", "/d", "4100"}}) {
    Result added = Reg(root, add);
    ASSERT_EQ(added.code, 0) << add[1] << ": " << added.err;
  }
  Result queried = Reg(root, {"QUERY", kKey});
  EXPECT_EQ(queried.code, 0);
  // DoingCP keeps its first spelling and its first place but has the new data 01.
  // CurrentCoverPageFilesName comes after it, so the list is not alphabetical.
  EXPECT_EQ(queried.out,
            "\nHKEY_CURRENT_USER\\SoftWare\\ORVEL\\Fax1\n"
            "    DoingCP    REG_BINARY    01\n"
            "    CurrentCoverPageFilesName    REG_BINARY    4100\n"
            "\n"
            "HKEY_CURRENT_USER\\SoftWare\\ORVEL\\Fax1\\Sub\n");
  EXPECT_EQ(queried.err, "");
}

// Every refused request must exit with 1, explain itself on stderr and print nothing on stdout.
TEST(MakecoverReg, BadRequestsFailWithAMessage) {
  mctest::TempRoot root;
  ASSERT_EQ(Reg(root, {"add", kKey, "/v", "DoingCP", "/t", "REG_BINARY", "/d", "01"}).code, 0);
  // Only the start of the message is given, so the rest may change freely. Some rows sit right at
  // a limit: 0x100000000 is one more than 32 bits hold, "012" has an odd number of digits, and
  // HKCUX merely begins like a valid root. Replacing a value and deleting one are both refused
  // without /f, and a root such as HKCU cannot be deleted even with it.
  struct Case {
    std::vector<std::string> args;
    const char* err_start;
  } cases[] = {
      {{"query", "HKCU\\SoftWare\\ORVEL\\Fax2"}, kNotFound},
      {{"query", kKey, "/v", "Missing"}, kNotFound},
      {{"query", kKey, "/ve"}, kNotFound},
      {{"delete", kKey, "/v", "Missing", "/f"}, kNotFound},
      {{"delete", "HKCU\\Nothing", "/f"}, kNotFound},
      {{"add", kKey, "/v", "DoingCP", "/t", "REG_BINARY", "/d", "00"},
       "ERROR: The value already exists"},
      {{"delete", kKey, "/v", "DoingCP"}, "ERROR: Deleting needs /f"},
      {{"query", "HKLM\\SoftWare"}, "ERROR: Invalid key name."},
      {{"query", "HKCUX\\SoftWare"}, "ERROR: Invalid key name."},
      {{"delete", "HKCU", "/f"}, "ERROR: Invalid key name."},
      {{"add", kKey, "/v", "B", "/t", "REG_BINARY", "/d", "0g"},
       "ERROR: The data is not hexadecimal."},
      {{"add", kKey, "/v", "B", "/t", "REG_BINARY", "/d", "012"}, "ERROR: The data needs two"},
      {{"add", kKey, "/v", "D", "/t", "REG_DWORD", "/d", "0x100000000"},
       "ERROR: The data is not a valid number"},
      {{"add", kKey, "/v", "D", "/t", "REG_WORD"}, "ERROR: Unknown value type"},
      {{}, "ERROR: Invalid syntax."},
      {{"list", kKey}, "ERROR: Invalid syntax."},
      {{"query"}, "ERROR: Invalid syntax."},
      {{"query", kKey, "/v"}, "ERROR: Invalid syntax."},
      {{"query", kKey, kKey}, "ERROR: Invalid syntax."},
      {{"query", kKey, "/x"}, "ERROR: Invalid syntax."},
      {{"check", "extra"}, "ERROR: Invalid syntax."},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    SCOPED_TRACE(joined);
    Result result = Reg(root, c.args);
    EXPECT_EQ(result.code, 1);
    // rfind with position 0 can match only at the very start, so 0 means that the message begins
    // with the expected text.
    EXPECT_EQ(result.err.rfind(c.err_start, 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(Stored("DoingCP"), std::vector<BYTE>{1});  // no failed request changed it
}

// Deletes in widening steps: one value, all values of a key, then a key with everything below it.
TEST(MakecoverReg, DeleteRemovesValuesAndKeys) {
  mctest::TempRoot root;
  for (const char* name : {"A", "B", "C"}) {
    // No /t is given, and the listing further down shows that the type is then REG_SZ.
    ASSERT_EQ(Reg(root, {"add", std::string(kKey) + "\\Sub", "/v", name, "/d", "x"}).code, 0);
  }
  ASSERT_EQ(Reg(root, {"add", kKey, "/v", "DoingCP", "/t", "REG_BINARY", "/d", "01"}).code, 0);
  const std::string sub = std::string(kKey) + "\\Sub";
  // The value was added as "B" and is deleted as "b"; A and C must remain, in their order.
  EXPECT_EQ(Reg(root, {"delete", sub, "/v", "b", "/f"}).out, kDone);
  EXPECT_EQ(Reg(root, {"query", sub}).out,
            "\nHKEY_CURRENT_USER\\SoftWare\\ORVEL\\Fax1\\Sub\n    A    REG_SZ    x\n    C    "
            "REG_SZ    x\n\n");
  // Removing all values leaves the key itself, so the next query still succeeds and prints just
  // its name.
  EXPECT_EQ(Reg(root, {"delete", sub, "/va", "/f"}).out, kDone);
  EXPECT_EQ(Reg(root, {"query", sub}).out, "\nHKEY_CURRENT_USER\\SoftWare\\ORVEL\\Fax1\\Sub\n\n");
  // Deleting ORVEL takes Fax1 and Sub with it, while its parent SoftWare stays and is now empty.
  EXPECT_EQ(Reg(root, {"delete", "hkcu\\software\\orvel", "/f"}).out, kDone);
  EXPECT_EQ(Reg(root, {"query", kKey}).code, 1);
  EXPECT_EQ(Reg(root, {"query", "HKCU\\SoftWare"}).out, "\nHKEY_CURRENT_USER\\SoftWare\n\n");
}

// Checks the hive after six writers ran at once, and again after its file was overwritten with
// something else.
TEST(MakecoverReg, CheckJudgesTheHive) {
  mctest::TempRoot root;
  // Writers running at once leave a sound hive with every value in place.
  std::string batch;
  for (int i = 0; i < 6; ++i) {
    // The trailing & puts each add in the background, so all six start on an empty root and
    // compete to create the hive and the same key.
    batch += "MAKECOVER_ROOT=" + Quote(root.path().string()) + " " + Quote(Tool()) + " add " +
             Quote(kKey) + " /v W" + std::to_string(i) + " /t REG_DWORD /d " + std::to_string(i) +
             " >/dev/null & ";
  }
  // A bare "wait" returns 0 once all jobs have ended, whatever their own exit codes were. An add
  // that failed is found by the loop below, which looks for each value.
  ASSERT_EQ(std::system((batch + "wait").c_str()), 0);
  Result checked = Reg(root, {"check"});
  EXPECT_EQ(checked.code, 0) << checked.err;
  EXPECT_EQ(checked.out, "ok\n");
  for (int i = 0; i < 6; ++i) {
    // Each number was stored as a REG_DWORD, so W5 reads back as 05 00 00 00.
    EXPECT_EQ(Stored(mctest::NumberedName("W", i).c_str()), (std::vector<BYTE>{BYTE(i), 0, 0, 0}));
  }

  // Truncates the sound hive and fills it with text. Now "check" must report it and "query" must
  // fail too, not treat the hive as empty.
  std::ofstream(root / "registry.sqlite3", std::ios::trunc) << std::string(8192, 'x');
  checked = Reg(root, {"check"});
  EXPECT_EQ(checked.code, 1);
  EXPECT_NE(checked.err, "");
  EXPECT_EQ(Reg(root, {"query", kKey}).code, 1);
}

// Help is a success: exit code 0, with the text on stdout. In the last case /? also wins over the
// missing key, for which a bare "query" is refused as invalid syntax.
TEST(MakecoverReg, HelpPrintsUsage) {
  mctest::TempRoot root;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"/?"}, {"--help"}, {"query", "/?"}}) {
    Result result = Reg(root, args);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out.rfind("Usage:", 0), 0u);
  }
}

}  // namespace
