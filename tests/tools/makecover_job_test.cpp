// Runs the built makecover-job in a private root and checks the bytes it leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out;
  std::string err;
};

// Makes one shell word of any argument, so that backslashes, spaces and line breaks reach the tool
// unchanged. Inside single quotes only the quote itself is special: it closes the word, adds an
// escaped quote and opens the word again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A file that cannot be opened reads as an empty string, so callers check the size before they
// look at offsets.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds one shell command line: the root as an environment assignment that holds for this command
// only, the quoted program path, then each argument quoted on its own.
Result RunTool(const mctest::TempRoot& root, const std::vector<std::string>& args) {
  const char* bin = std::getenv("MAKECOVER_BIN");
  // The tool finds the root as the driver's program does: in its environment.
  std::string command = "MAKECOVER_ROOT=" + Quote(root.path().string()) + " " +
                        Quote(std::string(bin != nullptr ? bin : ".") + "/makecover-job");
  for (const std::string& a : args) {
    command += ' ';
    command += Quote(a);
  }
  // Both streams are caught in files in the root itself, not in AppData, so they never show up in
  // AppDataFiles. Each run overwrites those of the run before.
  const fs::path out = root / "out.txt";
  const fs::path err = root / "err.txt";
  command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
  const int status = std::system(command.c_str());
  // The exit code counts only if the shell ended normally; otherwise -1 stands in, which matches
  // none of the codes the tests expect. The files are read after std::system returns, when the
  // output is complete.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

// Replaces any earlier system.ini. The stream is a temporary, so the file is flushed and closed
// before the next statement can start the tool.
void WriteSystemIni(const mctest::TempRoot& root, int code_page) {
  std::ofstream(root / "system.ini") << "[System]\nCodePage=" << code_page << "\n";
}

// Reads two bytes, low byte first. Each goes through uint8_t because a plain char may be signed
// and would smear its sign over the high byte. Bytes 6F 08 give 0x086F = 2159, and FD FF give
// 0xFFFD, which the last cast turns into -3. The caller must know that offset + 1 lies within the
// string.
std::int16_t Int16At(const std::string& bytes, std::size_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                   (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

// The text at `offset` up to its NUL, which must lie within `width` bytes.
std::string TextAt(const std::string& bytes, std::size_t offset, std::size_t width) {
  // Without a NUL, find returns npos, which is beyond any field's end, so the expectation fails.
  // It does not stop the test: substr then simply yields the rest of the string.
  const std::size_t nul = bytes.find('\0', offset);
  EXPECT_LT(nul, offset + width) << "no NUL in the field at " << offset;
  return bytes.substr(offset, nul - offset);
}

std::set<std::string> AppDataFiles(const mctest::TempRoot& root) {
  std::set<std::string> names;
  // With an error_code the iterator does not throw when AppData is missing but starts at its end.
  // A root where nothing was written therefore gives an empty set, which the refusal tests rely
  // on.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root / "AppData", ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Splits each line at its first ": ", so a value may itself contain that pair. Lines without it
// are skipped, and a name that occurs twice keeps its last value.
std::map<std::string, std::string> ShowFields(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return fields;
}

// Gives every field a value different from its default or from its neighbours where it can, so
// that a field stored at the wrong place shows up. The last receiver, B=o=b=200, has several
// equals signs: only the last one parts name from fax number.
TEST(MakecoverJobTest, WritesEveryFieldAtItsOffset) {
  mctest::TempRoot root;
  const Result r = RunTool(root, {"write",
                                  "--printer",
                                  "\\\\srv\\Fax:1",
                                  "--paper",
                                  "Letter",
                                  "--orientation",
                                  "landscape",
                                  "--resolution",
                                  "392",
                                  "--style",
                                  "-3",
                                  "--logo",
                                  "C:\\logo.bmp",
                                  "--logo-scale",
                                  "50",
                                  "--logo-x",
                                  "25",
                                  "--logo-y",
                                  "75",
                                  "--comment",
                                  "Urgent",
                                  "--page-per-receiver",
                                  "--no-date",
                                  "--sender-name",
                                  "Zo\xC3\xAB",
                                  "--sender-company",
                                  "ACME",
                                  "--sender-department",
                                  "Sales",
                                  "--sender-phone",
                                  "555-1",
                                  "--sender-fax",
                                  "555-2",
                                  "--sender-email",
                                  "z@acme.test",
                                  "--receiver",
                                  "Ann=100",
                                  "--receiver",
                                  "B=o=b=200"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The backslashes and the colon of \\srv\Fax:1 each become an underscore in the file names.
  // Comparing the whole set also proves that no other file, such as a half-written one, stays
  // behind.
  EXPECT_EQ(AppDataFiles(root),
            (std::set<std::string>{"__srv_Fax_1-FAX_INFO.dat", "__srv_Fax_1-ReceiverInfo.dat"}));
  // The stored data names people and their numbers, so the folder must be open to its owner only
  // (0700) and the job file readable and writable by its owner only (0600).
  struct stat st {};
  ASSERT_EQ(::stat((root / "AppData").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((root / "AppData" / "__srv_Fax_1-FAX_INFO.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const std::string job = ReadAll(root / "AppData" / "__srv_Fax_1-FAX_INFO.dat");
  // This has to be an ASSERT: the reads below index up to byte 2001 without a bounds check of
  // their own.
  ASSERT_EQ(job.size(), 2004u);
  // Numbers are 16 bits wide. Letter is 2159 by 2794, in tenths of a millimetre. Some flags were
  // never asked for by name: giving a logo sets the one at 8, a comment the one at 1988 and
  // receivers the one at 1456. The number of receivers, 2, is at 1990, and --no-date clears 1454.
  const struct {
    std::size_t offset;
    std::int16_t value;
  } kInts[] = {{0, 2159}, {2, 2794}, {4, 2},      {6, -3},   {8, 1},    {10, 50},
               {12, 25},  {14, 75},  {1450, 1},   {1452, 1}, {1454, 0}, {1456, 1},
               {1988, 1}, {1990, 2}, {1992, 392}, {2000, 1}};
  for (const auto& k : kInts) EXPECT_EQ(Int16At(job, k.offset), k.value) << "offset " << k.offset;
  // The text fields lie end to end, each width including its NUL: 24 + 130 = 154, 154 + 258 = 412,
  // and so on to 1189 + 261 = 1450, where numbers follow. The comment ends at 1458 + 530 = 1988 in
  // the same way. The UTF-8 name Zo\xC3\xAB is stored as Zo\xEB, one byte per letter, although no
  // system.ini was written.
  const struct {
    std::size_t offset;
    std::size_t width;
    const char* text;
  } kTexts[] = {{24, 130, "Zo\xEB"},         {154, 258, "555-2"},  {412, 130, "ACME"},
                {542, 130, "Sales"},         {672, 258, "555-1"},  {930, 259, "z@acme.test"},
                {1189, 261, "C:\\logo.bmp"}, {1458, 530, "Urgent"}};
  for (const auto& t : kTexts) EXPECT_EQ(TextAt(job, t.offset, t.width), t.text);

  const std::string list = ReadAll(root / "AppData" / "__srv_Fax_1-ReceiverInfo.dat");
  // The list has no header of its own: it is one record of 1173 bytes per receiver, in command
  // line order. The second record starts at byte 1173, and within each the name is at 8 and the
  // fax number at 8 + 130 = 138.
  ASSERT_EQ(list.size(), 2u * 1173u);
  EXPECT_EQ(TextAt(list, 8, 130), "Ann");
  EXPECT_EQ(TextAt(list, 138, 258), "100");
  EXPECT_EQ(TextAt(list, 1173 + 8, 130), "B=o=b");
  EXPECT_EQ(TextAt(list, 1173 + 138, 258), "200");
}

// Checks the values used when an option is left out, and which option wins when two touch the same
// field.
TEST(MakecoverJobTest, DefaultsAndPaperNames) {
  // Each row lists only the offsets it cares about. A paper given as 1000x2000 is stored with code
  // 256 at offset 2000, where named papers have their own codes, and an orientation may be a bare
  // number such as 7. A count alone, without a receiver, sets the flag at 1456. An explicit count
  // of 5 beats the single receiver listed, and --no-receivers and --no-logo-on clear flags that
  // the other options would set.
  const struct {
    std::vector<std::string> options;
    std::vector<std::pair<std::size_t, std::int16_t>> expected;
  } kCases[] = {
      // A4 portrait, 196 dpi, style 1, date on, everything else off, no receivers.
      {{},
       {{0, 2100},
        {2, 2970},
        {4, 1},
        {6, 1},
        {8, 0},
        {1450, 0},
        {1452, 0},
        {1454, 1},
        {1456, 0},
        {1988, 0},
        {1990, 0},
        {1992, 196},
        {2000, 9}}},
      {{"--paper", "legal", "--orientation", "7"}, {{0, 2159}, {2, 3556}, {4, 7}, {2000, 5}}},
      {{"--paper", "1000x2000"}, {{0, 1000}, {2, 2000}, {2000, 256}}},
      {{"--receiver-count", "3", "--logo", "x.bmp", "--no-logo-on"},
       {{1990, 3}, {1456, 1}, {8, 0}}},
      {{"--receiver", "A=1", "--receiver-count", "5", "--no-receivers", "--sender-block"},
       {{1990, 5}, {1456, 0}, {1452, 1}}},
  };
  for (const auto& c : kCases) {
    // A new root for each row keeps one row's files from passing for the next one's.
    mctest::TempRoot root;
    std::vector<std::string> args = {"write", "--printer", "Fax1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = RunTool(root, args);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string job = ReadAll(root / "AppData" / "Fax1-FAX_INFO.dat");
    ASSERT_EQ(job.size(), 2004u);
    for (const auto& [offset, value] : c.expected) {
      EXPECT_EQ(Int16At(job, offset), value) << "offset " << offset << " of " << args.back();
    }
  }
}

// Tries each field at its exact limit and one character beyond. The limit is the field's width
// less one for the NUL, so 130 bytes hold 129.
TEST(MakecoverJobTest, TextMayFillItsFieldButNotOneByteMore) {
  // Under code page 932 "日" takes two bytes: room is counted after conversion.
  std::string nichi_utf8;
  std::string nichi_932;
  // 64 characters take 128 bytes in code page 932; with the extra "a" that is 129, a full field. A
  // 65th character would make 130 and leave no room for the NUL. In UTF-8 the fitting name is 64 *
  // 3 + 1 = 193 bytes, so counting before conversion would wrongly refuse it.
  for (int i = 0; i < 64; ++i) {
    nichi_utf8 += "\xE6\x97\xA5";
    nichi_932 += "\x93\xFA";
  }
  const struct {
    int code_page;
    const char* option;
    std::size_t offset;
    std::string fits;
    std::string stored;
    std::string too_long;
  } kCases[] = {
      {1252, "--sender-name", 24, std::string(129, 'n'), std::string(129, 'n'),
       std::string(130, 'n')},
      {1252, "--sender-email", 930, std::string(258, 'e'), std::string(258, 'e'),
       std::string(259, 'e')},
      {1252, "--logo", 1189, std::string(260, 'l'), std::string(260, 'l'), std::string(261, 'l')},
      {1252, "--comment", 1458, std::string(529, 'c'), std::string(529, 'c'),
       std::string(530, 'c')},
      {932, "--sender-name", 24, nichi_utf8 + "a", nichi_932 + "a", nichi_utf8 + "\xE6\x97\xA5"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.option) + " under " + std::to_string(c.code_page));
    mctest::TempRoot root;
    WriteSystemIni(root, c.code_page);
    // The overlong text goes first, while AppData is still empty, so that any file found
    // afterwards must come from the refused run.
    Result r = RunTool(root, {"write", "--printer", "Fax1", c.option, c.too_long});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
    EXPECT_TRUE(AppDataFiles(root).empty());

    r = RunTool(root, {"write", "--printer", "Fax1", c.option, c.fits});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string job = ReadAll(root / "AppData" / "Fax1-FAX_INFO.dat");
    // One byte more than the text is compared, to take in the NUL. For the 129-byte name at 24
    // this reaches byte 153, the last of its field.
    EXPECT_EQ(job.substr(c.offset, c.stored.size() + 1), c.stored + std::string(1, '\0'));
  }
}

// A request that fails must fail before either file is touched. Two good files are made first,
// then every bad request is sent to the same root and the bytes are compared at the end.
TEST(MakecoverJobTest, RefusedInputLeavesEarlierFilesAlone) {
  mctest::TempRoot root;
  ASSERT_EQ(RunTool(root, {"write", "--printer", "Fax1", "--receiver", "A=1"}).code, 0);
  const std::string job_before = ReadAll(root / "AppData" / "Fax1-FAX_INFO.dat");
  const std::string list_before = ReadAll(root / "AppData" / "Fax1-ReceiverInfo.dat");

  const std::string kCjk = "\xE6\x97\xA5\xE6\x9C\xAC";  // no form in code page 1252
  // The bad part often comes late on purpose. In the second row the first receiver is fine and
  // only the second cannot be converted; in the third the job's own fields are fine and only a fax
  // number is not. A tool that wrote as it went would already have replaced a file. Style 40000 is
  // above 32767, the largest value 16 signed bits hold.
  const std::vector<std::vector<std::string>> kRefused = {
      {"write", "--printer", "Fax1", "--sender-name", kCjk},
      {"write", "--printer", "Fax1", "--receiver", "B=2", "--receiver", kCjk + "=3"},
      {"write", "--printer", "Fax1", "--comment", "ok", "--receiver", "A=" + kCjk},
      {"write", "--printer", "Fax1", "--receiver", "no-fax-number"},
      {"write", "--printer", "Fax1", "--paper", "B5"},
      {"write", "--printer", "Fax1", "--paper", "100x"},
      {"write", "--printer", "Fax1", "--orientation", "sideways"},
      {"write", "--printer", "Fax1", "--style", "40000"},
      {"write", "--printer", "Fax1", "--receiver-count", "-1"},
      {"write", "--printer", "Fax1", "--bogus"},
      {"write", "--style", "2"},
      {"write", "--printer", kCjk},
      {"frobnicate"},
      {},
  };
  for (const auto& args : kRefused) {
    const Result r = RunTool(root, args);
    // Only a nonzero code is asked for here; exact codes are tested elsewhere. The guard is needed
    // because the last row is empty and has no back().
    EXPECT_NE(r.code, 0) << (args.empty() ? "" : args.back());
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_EQ(ReadAll(root / "AppData" / "Fax1-FAX_INFO.dat"), job_before);
  EXPECT_EQ(ReadAll(root / "AppData" / "Fax1-ReceiverInfo.dat"), list_before);
  // Two rows name another printer or none, so a third file would mean that one of them was written
  // after all.
  EXPECT_EQ(AppDataFiles(root).size(), 2u);
}

// Writes under code page 932 and expects "show" to give the same UTF-8 back, which needs both
// directions of the conversion to agree.
TEST(MakecoverJobTest, ShowDecodesWhatWriteStored) {
  mctest::TempRoot root;
  WriteSystemIni(root, 932);
  const std::string kName = "\xE5\xB1\xB1\xE7\x94\xB0";  // 山田
  ASSERT_EQ(RunTool(root, {"write", "--printer", "Fax1", "--style", "4", "--sender-name", kName,
                           "--comment", "line one", "--receiver", kName + "=03-1234", "--receiver",
                           "Bob=555", "--receiver-count", "2"})
                .code,
            0);
  Result r = RunTool(root, {"show", (root / "AppData" / "Fax1-FAX_INFO.dat").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  auto fields = ShowFields(r.out);
  EXPECT_EQ(fields["Style"], "4");
  EXPECT_EQ(fields["Sender.Name"], kName);
  EXPECT_EQ(fields["Comment"], "line one");
  EXPECT_EQ(fields["ReceiverCount"], "2");
  // No paper was given, so this is the code of the default paper, A4.
  EXPECT_EQ(fields["PaperSize"], "9");

  r = RunTool(root, {"show", (root / "AppData" / "Fax1-ReceiverInfo.dat").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  fields = ShowFields(r.out);
  EXPECT_EQ(fields["Receivers"], "2");
  EXPECT_EQ(fields["Receiver1.Name"], kName);
  EXPECT_EQ(fields["Receiver1.Fax"], "03-1234");
  EXPECT_EQ(fields["Receiver2.Name"], "Bob");

  // Bytes that are no text of the code page, and line breaks, show escaped on one line.
  std::string raw(2004, '\0');
  // Five bytes replace five, so the file keeps the 2004 bytes of a job. Its name has no suffix of
  // a job file, yet it is shown as one.
  raw.replace(1458, 5, "a\nb\x81\xE9");
  std::ofstream(root / "raw.dat", std::ios::binary) << raw;
  // The code page is switched between runs in the same root, so the tool must read system.ini
  // afresh each time.
  WriteSystemIni(root, 1252);
  r = RunTool(root, {"show", (root / "raw.dat").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  // On its own 0xE9 is a letter in code page 1252, but next to 0x81, which is none, it is expected
  // in escaped form too. The line break has to be escaped or ShowFields would see the value end
  // after "a".
  EXPECT_EQ(ShowFields(r.out)["Comment"], "a\\x0Ab\\x81\\xE9");

  // One byte less and one more than a job's 2004, and one more than a single receiver record's
  // 1173. The size must be named in the message.
  for (const std::size_t size : {2003u, 2005u, 1174u}) {
    const fs::path odd = root / ("odd" + std::to_string(size));
    std::ofstream(odd, std::ios::binary) << std::string(size, 'x');
    r = RunTool(root, {"show", odd.string()});
    EXPECT_EQ(r.code, 1) << size;
    EXPECT_NE(r.err.find(std::to_string(size)), std::string::npos) << r.err;
  }
  r = RunTool(root, {"show", (root / "missing.dat").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(r.err.empty());
}

// Pins the exit codes: 2 when the command line is wrong, 1 when the request is well formed but the
// system's code page or the file to show cannot be used.
TEST(MakecoverJobTest, RefusalsSayWhatIsWrongWithTheirOwnExitCode) {
  const struct {
    const char* what;
    int code_page;  // 0: no system.ini
    std::vector<std::string> args;
    int code;
    std::string message;  // a part of what stderr must say
  } kCases[] = {
      {"empty printer name", 0, {"write", "--printer", ""}, 2, "--printer: the name is empty"},
      {"line break in the printer name",
       0,
       {"write", "--printer", "Fax\n1"},
       2,
       "control character"},
      {"DEL in the printer name", 0, {"write", "--printer", "Fax\x7F"}, 2, "control character"},
      {"! in the printer name",
       0,
       {"write", "--printer", "Fax!1"},
       2,
       "it would be started for \"Fax\""},
      {"unknown code page, write", 99999, {"write", "--printer", "Fax1"}, 1, "code page 99999 in "},
      {"unknown code page, show", 99999, {"show", "job.dat"}, 1, "code page 99999 in "},
      {"a folder to show", 0, {"show", "."}, 1, "makecover-job: "},
  };
  // job.dat has the right size for a job, so with an unknown code page nothing but the code page
  // can make "show" fail. AppData must stay empty, also for the rows that write.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    if (c.code_page != 0) WriteSystemIni(root, c.code_page);
    std::ofstream(root / "job.dat", std::ios::binary) << std::string(2004, '\0');
    std::vector<std::string> args = c.args;
    // The table cannot know the root's path, so the file name is completed here. For "." this
    // gives the root folder itself.
    if (args[0] == "show") args[1] = (root / args[1]).string();
    const Result r = RunTool(root, args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(AppDataFiles(root).empty());
  }
  // The code page is named with the file that holds it.
  mctest::TempRoot root;
  // Stands outside the table because the expected message contains this root's path, known only at
  // run time.
  WriteSystemIni(root, 99999);
  EXPECT_NE(RunTool(root, {"write", "--printer", "Fax1"})
                .err.find((root / "system.ini").string() + " is not one this system knows"),
            std::string::npos);
}

}  // namespace
