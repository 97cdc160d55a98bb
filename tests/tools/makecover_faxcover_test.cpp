// makecover-faxcover run as HylaFAX's sendfax runs its CoverCmd: faxcover's options in sendfax's
// order, standard error merged into standard output. The page is read back with Ghostscript
// (text and page size) or, through the test-only records format, compared with makecover's page
// for the same job.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/support/run_bounded.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

// The fixture hands this to the tool as the local time, so every expected date in the tests comes
// from it: "%d.%m.%Y" gives 04.03.2026, and the C.UTF-8 locale gives 3/4/2026 5:06:07 AM. Day and
// month differ, so a page that swaps them fails. A new value here means new expected texts there.
constexpr char kTime[] = "2026-03-04 05:06:07";

// Runs the tool through sh with 2>&1, as sendfax's pipe takes both streams.
mctest::ProgramResult RunMerged(const std::vector<std::string>& args) {
  // With sh -c, the first operand after the script becomes $0 and the rest become "$@". The
  // program path therefore has to come first, and values with blanks or line breaks arrive
  // unsplit. The exec replaces the shell, so the exit code is the tool's own.
  std::vector<std::string> sh_args = {"-c", "exec \"$0\" \"$@\" 2>&1",
                                      (mctest::BinDir() / "makecover-faxcover").string()};
  sh_args.insert(sh_args.end(), args.begin(), args.end());
  return mctest::RunProgram("/bin/sh", sh_args);
}

// Ghostscript's text of a PostScript document.
std::string PageText(const mctest::TempRoot& root, const std::string& ps) {
  const fs::path file = root / "page.ps";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Ghostscript opens it. The other one-line writes in these tests rely on the same
  // thing.
  std::ofstream(file, std::ios::binary) << ps;
  return mctest::RunProgram("/usr/bin/gs", {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER",
                                            "-sDEVICE=txtwrite", "-sOutputFile=-", file.string()})
      .out;
}

// The size in points of the page Ghostscript renders ("595 842"), from its PGM header at 72 dpi.
std::string RenderedSize(const mctest::TempRoot& root, const std::string& ps) {
  const fs::path file = root / "size.ps";
  const fs::path pgm = root / "size.pgm";
  std::ofstream(file, std::ios::binary) << ps;
  // At 72 dpi one pixel is one point, so the pixel counts in the PGM header can be compared
  // directly with a paper size in points.
  mctest::RunProgram("/usr/bin/gs", {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pgmraw",
                                     "-r72", "-sOutputFile=" + pgm.string(), file.string()});
  // "P5", comment lines, then "WIDTH HEIGHT".
  std::istringstream header(mctest::ReadWholeFile(pgm));
  std::string line;
  std::getline(header, line);
  // The loop has no body: it stops at the first line that is not a comment and leaves that line in
  // `line`, which is the one returned.
  while (std::getline(header, line) && line.starts_with("#")) {
  }
  return line;
}

// The search goes on one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The parts counted in these tests cannot overlap themselves.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A default-made directory_iterator is the end iterator, so equality means no entries. The
// is_directory test comes first because opening a folder that does not exist would throw; a
// missing folder is simply not empty here.
bool IsEmptyFolder(const fs::path& folder) {
  return fs::is_directory(folder) && fs::directory_iterator(folder) == fs::directory_iterator();
}

// HylaFAX's pagesizes file as Debian's set-up writes it for a host with Letter paper.
constexpr char kLetterPageSizes[] =
    "ISO A4\t\t\tA4\t 9920\t14030\t 9240\t 13200\t472\t345\n"
    "North American Letter\tNA-LET\t10200\t13200\t 9240\t 12400\t472\t345\n"
    "default\t\t\tNA-LET\t10200\t13200\t 9240\t 12400\t472\t345\n";

// Members are built in the order they are declared: root_ has to come before the paths made from
// it, and those before the variables that name them. They are destroyed in reverse, so root_ goes
// last. A test that needs another value for a variable declares its own ScopedEnv in an inner
// scope.
class MakecoverFaxcoverTest : public ::testing::Test {
 protected:
  // This runs after the members are built, so the variables already name folders that are only
  // made here. The config folder is left out on purpose of the settings rule below: a test that
  // wants a settings file makes it itself.
  void SetUp() override {
    fs::create_directories(tmpdir_);
    fs::create_directories(hylafax_);
    // The default entry is Letter while the locale is C.UTF-8, for which the tool falls back to A4
    // when there is no such file. A page of 612 by 792 points for "-s default" therefore proves
    // that this file was read.
    std::ofstream(hylafax_ / "pagesizes") << kLetterPageSizes;
  }
  // Every run's temporary folder lies in TMPDIR, which must be empty again afterwards; no user
  // or system settings file is seen, and HylaFAX's folder is the test's own.
  mctest::TempRoot root_;
  fs::path tmpdir_ = root_ / "tmpdir";
  fs::path hylafax_ = root_ / "hylafax";
  mctest::ScopedEnv library_{"MAKECOVER_HYLAFAX_LIBRARY", hylafax_.c_str()};
  mctest::ScopedEnv tmp_{"TMPDIR", tmpdir_.c_str()};
  mctest::ScopedEnv config_{"XDG_CONFIG_HOME", (root_ / "config").c_str()};
  mctest::ScopedEnv time_{"MAKECOVER_TEST_LOCAL_TIME", kTime};
  mctest::ScopedEnv locale_{"LC_ALL", "C.UTF-8"};
};

// sendfax's options in its order, for every value it may pass.
std::vector<std::string> SendfaxArgs(const std::string& page_size) {
  // The value of -C must stay at index 1, because callers replace args[1] with their own template.
  // The comment holds a backslash and an n as two characters, not a line break; the page must show
  // its two halves as text.
  return {"-C", "/usr/share/hylafax/faxcover.ps",
          "-D", "%d.%m.%Y",
          "-c", "Call me\\nafter lunch",
          "-f", "Alice Sender",
          "-l", "Berlin",
          "-n", "+49 30 1234",
          "-r", "Invoice 42",
          "-s", page_size,
          "-t", "Bob Receiver",
          "-v", "+49 30 999",
          "-x", "Acme GmbH",
          "-L", "Munich",
          "-N", "+49 89 555",
          "-V", "+49 89 556",
          "-X", "Sender AG",
          "-p", "3"};
}

// Each page size is run through the whole chain: exit code, document structure, rendered size,
// then the text. The same Letter paper is asked for by short name, by full name and as the
// default, and A4 by both of its names.
TEST_F(MakecoverFaxcoverTest, CalledAsSendfaxCallsItPrintsOnePageWithEveryValue) {
  // A -C naming a PostScript template of faxcover's draws with our shipped one.
  const fs::path ps_template = root_ / "faxcover.ps";
  std::ofstream(ps_template) << "%!PS-Adobe-2.0 EPSF-2.0\n";
  struct Case {
    const char* page_size;
    const char* points;
  };
  // sendfax passes "-s default" unless told otherwise: the pagesizes file's default entry.
  for (const Case c :
       {Case{"a4", "595 842"}, Case{"na-let", "612 792"}, Case{"North American Letter", "612 792"},
        Case{"ISO A4", "595 842"}, Case{"default", "612 792"}}) {
    SCOPED_TRACE(c.page_size);
    std::vector<std::string> args = SendfaxArgs(c.page_size);
    args[1] = ps_template.string();
    const mctest::ProgramResult r = RunMerged(args);
    ASSERT_EQ(r.exit_code, 0) << r.out.substr(0, 300);
    // rfind with position 0 can match only at the very start, so this is a prefix test, and the
    // tests below use it the same way. As standard error is merged in, a message printed before
    // the page would fail it too.
    EXPECT_EQ(r.out.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_EQ(Count(r.out, "\n%%Page: "), 1u);
    EXPECT_EQ(RenderedSize(root_, r.out), c.points);
    // The page is the whole paper, not clipped to what cairo takes for the drawing's extent (a
    // box that cuts the descenders of the lowest line), and its page size the paper's in whole
    // points (cairo rounds a fraction up: 596 for A4).
    const std::string points = c.points;
    // The line breaks on both sides pin the whole line. "0 0 596 842" would not match for A4, and
    // neither would the longer %%PageBoundingBox line, which is counted on its own next.
    EXPECT_EQ(Count(r.out, "\n%%BoundingBox: 0 0 " + points + "\n"), 1u);
    EXPECT_EQ(Count(r.out, "\n%%PageBoundingBox: 0 0 " + points + "\n"), 1u);
    EXPECT_EQ(Count(r.out, "\n" + points + " cairo_set_page_size\n"), 1u);
    const std::string text = PageText(root_, r.out);
    for (const char* value :
         {"FAX", "Call me", "after lunch", "Alice Sender", "Berlin", "+49 30 1234", "Invoice 42",
          "Bob Receiver", "+49 30 999", "Acme GmbH", "Munich", "+49 89 555", "+49 89 556",
          "Sender AG", "Pages: 3", "Date: 04.03.2026"}) {
      // Two of the values are derived rather than passed on: "Pages: 3" comes from "-p 3", and the
      // date from kTime through the -D format.
      EXPECT_NE(text.find(value), std::string::npos) << value << " missing in:\n" << text;
    }
    EXPECT_TRUE(IsEmptyFolder(tmpdir_));
  }
}

TEST_F(MakecoverFaxcoverTest, BadInputIsOneLineAndExitTwoWithNoPage) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::string long_name(130, 'x');
  // Every case but the one about the missing fax number starts with a valid "-n 1", so the error
  // named in `says` is the only thing wrong with the call.
  const Case cases[] = {
      {{"-n", "1", "-q", "x"}, "unknown option \"-q\""},
      {{"-n", "1", "--colour", "red"}, "unknown option \"--colour\""},
      {{"-n", "1", "-t"}, "-t needs a value"},
      {{"-n", "1", "stray"}, "unexpected argument"},
      {{"-t", "Bob"}, "no fax number"},
      {{"-n", "1", "-s", "a9"}, "-s: \"a9\" is no page size"},
      {{"-n", "1", "-f", long_name}, "-f: the text takes 130 bytes"},
      {{"-n", "1", "--style", "12"}, "has no style 12"},
      {{"-n", "1", "--style", "two"}, "--style: \"two\""},
      {{"-n", "1", "--labels", "QEVC"}, "--labels"},
      {{"-n", "1", "-m", "0"}, "-m:"},
      {{"-n", "1", "-C", "/nonexistent/cover.ps"}, "cannot read the template"},
      {{"-n", "1", "-C", "cover.ps"}, "-C: cannot read the template \"cover.ps\""},
      {{"-n", "1", "--logo", "/nonexistent/logo.bmp"}, "--logo: cannot read"},
      {{"-n", "1", "--format", "gif"}, "--format: \"gif\""},
      // A value with a line break shows it escaped, on the message's one line.
      {{"-n", "1", "-s", "a4\nX"}, "-s: \"a4\\nX\" is no page size"},
      {{"-n", "1", "-m", "2\n"}, "-m: \"2\\n\""},
      {{"-n", "1", "-z", "\n3"}, "-z: \"\\n3\""},
      {{"-n", "1", "--labels", "Q\nB"}, "--labels: \"Q\\nB\""},
      {{"-n", "1", "-C", "/no/\nfile"}, "\"/no/\\nfile\""},
      {{"-n", "1", "--logo", "/no/\rlogo"}, "\"/no/\\rlogo\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const mctest::ProgramResult r = RunMerged(c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out.rfind("makecover-faxcover: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // The count also checks the escaping: a page size "a4\nX" echoed as it is would make two line
    // breaks instead of one.
    EXPECT_EQ(Count(r.out, "\n"), 1u) << r.out;
    EXPECT_TRUE(IsEmptyFolder(tmpdir_));
  }
  // Help needs no fax number and is a success, so it exits with 0 where the calls above exit with
  // 2.
  const mctest::ProgramResult help = RunMerged({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: makecover-faxcover", 0), 0u) << help.out;
}

// The page runs in the UTF-8 code page: every script, and any mix of them, is one page whose
// text a reader of the PDF gets back (right-to-left runs come back in their own order, so each
// word is looked for on its own).
TEST_F(MakecoverFaxcoverTest, AnyScriptAndAnyMixOfScriptsIsOnePageWithItsText) {
  // The args are added to a common call, and each entry of `shown` must be in the extracted text.
  // A right-to-left name is listed word by word; a left-to-right phrase may be listed whole, which
  // also checks its blanks.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> shown;
  };
  // For the private-use character only the name beside it is looked for: the page must come out
  // and keep its readable part. The emoji are given as bytes in the arguments and as characters in
  // the expected text.
  const Case cases[] = {
      {"Arabic", {"-t", "محمد علي", "-f", "سارة"}, {"محمد", "علي", "سارة"}},
      {"Hebrew", {"-t", "דוד לוי", "-x", "שלום 2024"}, {"דוד", "לוי", "שלום", "2024"}},
      {"Vietnamese", {"-t", "Nguyễn Văn Thắng"}, {"Nguyễn Văn Thắng"}},
      {"Thai", {"-t", "สมชาย ใจดี"}, {"สมชาย", "ใจดี"}},
      {"Devanagari", {"-t", "अनिल क्षत्रिय"}, {"अनिल", "क्षत्रिय"}},
      {"emoji", {"-t", "Bob \xF0\x9F\x98\x80", "-r", "Call \xE2\x98\x8E"}, {"Bob 😀", "Call ☎"}},
      {"private use", {"-t", "Ann \xEE\x80\x80"}, {"Ann"}},
      {"French and Polish",
       {"-f", "François Lefèvre", "-t", "Łukasz Żółć"},
       {"François Lefèvre", "Łukasz Żółć"}},
      {"German and Japanese",
       {"-f", "Jürgen Müller", "-t", "山田太郎"},
       {"Jürgen Müller", "山田太郎"}},
      {"German and Greek",
       {"-f", "Jürgen Müller", "-c", "Γιώργος Παπαδόπουλος"},
       {"Jürgen Müller", "Γιώργος Παπαδόπουλος"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path page = root_ / "page.pdf";
    // All cases write to the same name, so the previous page is removed first. Otherwise a run
    // that wrote nothing would be judged by the page of the case before.
    fs::remove(page);
    std::vector<std::string> args = {"-n", "+49 30 1234", "--format", "pdf", "-o", page.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const mctest::ProgramResult r = RunMerged(args);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // The page goes to the file, so with both streams merged any output at all is an unwanted
    // message.
    EXPECT_EQ(r.out, "");
    const std::string text = mctest::RunProgram("/usr/bin/pdftotext", {page.string(), "-"}).out;
    for (const std::string& shown : c.shown) {
      EXPECT_NE(text.find(shown), std::string::npos) << shown << " not in\n" << text;
    }
    // The number is in plain digits on every page, so this shows that the script under test did
    // not push out the text around it.
    EXPECT_NE(text.find("+49 30 1234"), std::string::npos) << text;
  }
}

// The page's records with StartDoc's output name (a temporary name) left out.
std::string StableRecords(const std::string& records) {
  // Both sides of a comparison go through this. The other lines keep their order, and each gets a
  // line break at its end, so a missing final one makes no difference.
  std::string out;
  std::size_t at = 0;
  while (at < records.size()) {
    // Without a further line break `end` is npos. The count given to substr is then far too large,
    // which substr cuts to the rest of the text, and `at` moves to the end so that the loop
    // finishes.
    const std::size_t end = records.find('\n', at);
    const std::string line = records.substr(at, end - at);
    at = end == std::string::npos ? records.size() : end + 1;
    if (line.find("\"op\":\"StartDoc\"") == std::string::npos) out += line + "\n";
  }
  return out;
}

mctest::ProgramResult RunRecords(const std::vector<std::string>& args) {
  // The variable is set only while this call runs, so a test can follow it with a plain RunMerged
  // of the same arguments and get PostScript, as the logo test does.
  const mctest::ScopedEnv format("MAKECOVER_FAXCOVER_FORMAT", "records");
  return RunMerged(args);
}

// One job goes two ways: through the front end, and through makecover-job followed by makecover
// with a printer set to the records format. Without their StartDoc lines the two results must be
// identical. A second front-end run then adds "-r" to see what an extra line moves.
TEST_F(MakecoverFaxcoverTest, DrawsTheSamePageAsMakecoverForTheSameJob) {
  const mctest::ProgramResult ours =
      RunRecords({"-c", "See you", "-f", "Alice", "-n", "+1 555 0100", "-t", "Bob", "-X", "Acme",
                  "-s", "a4", "--style", "2"});
  ASSERT_EQ(ours.exit_code, 0) << ours.out;

  // The front end prints to its printer's port: its job names no output file.
  EXPECT_EQ(Count(ours.out, "\"op\":\"StartDoc\""), 1u);
  EXPECT_NE(ours.out.find("\"output\":null"), std::string::npos);
  {
    mctest::RunOptions driver;
    // The bare name TMPDIR, with no equals sign, unsets the variable for these two programs
    // instead of giving it a value.
    driver.environment = {"MAKECOVER_ROOT=" + (root_ / "makecover").string(), "TMPDIR"};
    fs::create_directories(root_ / "makecover");
    std::ofstream(root_ / "makecover" / "printers.ini")
        << "[Fax1]\nDriver=VZ 5220DX (FAX) Driver\nFormat=records\n";
    // The job must be written first: the makecover call after it names only the printer and
    // carries none of the cover's values.
    ASSERT_EQ(
        mctest::RunProgram("makecover-job",
                           {"write", "--printer", "Fax1", "--paper", "A4", "--resolution", "200",
                            "--style", "2", "--comment", "See you", "--sender-name", "Alice",
                            "--sender-company", "Acme", "--receiver", "Bob=+1 555 0100"},
                           driver)
            .exit_code,
        0);
    // The printer and driver name come as four arguments, the way a command line splits them at
    // blanks. Put together after "Fax1!" they are the Driver entry of printers.ini.
    ASSERT_EQ(
        mctest::RunProgram("makecover", {"Fax1!VZ", "5220DX", "(FAX)", "Driver"}, driver).exit_code,
        0);
    std::string page;
    // The page is found by its extension because its file name is not known here. If no file
    // matches, `page` stays empty and the check after the loop reports it.
    for (const auto& e : fs::directory_iterator(root_ / "makecover" / "Temp")) {
      if (e.path().extension() == ".tmp1") page = mctest::ReadWholeFile(e.path());
    }
    ASSERT_NE(page, "");
    EXPECT_EQ(StableRecords(ours.out), StableRecords(page));
  }

  // Lines the page has no place for go below the comment, and the receiver row moves down by
  // their height; everything else stays.
  const mctest::ProgramResult more =
      RunRecords({"-c", "See you", "-f", "Alice", "-n", "+1 555 0100", "-r", "Invoice 42", "-t",
                  "Bob", "-X", "Acme", "-s", "a4", "--style", "2"});
  ASSERT_EQ(more.exit_code, 0) << more.out;
  const std::string plain = StableRecords(ours.out);
  const std::string extra = StableRecords(more.out);
  EXPECT_EQ(Count(extra, "\"text\":\"Regarding: Invoice 42\""), 1u);
  // Gives the y of the receiver's name row. The search for "y" starts at the row's text, so it
  // finds the y that follows in the same record, and the 4 skips the characters of "\"y\":". A
  // missing row gives -1; if it were missing on both pages, the difference would be 0 and not the
  // 75 expected.
  const auto row_y = [](const std::string& records) {
    const std::size_t at = records.find("\"text\":\"  Name: Bob\"");
    const std::size_t y = records.find("\"y\":", at);
    return at == std::string::npos ? -1 : std::stoi(records.substr(y + 4));
  };
  EXPECT_EQ(row_y(extra) - row_y(plain), 75);  // style 2's comment font: 75 pixels
  // Each record is one line, so this allows exactly one more record, the "Regarding:" line, and no
  // other additions.
  EXPECT_EQ(Count(extra, "\n"), Count(plain, "\n") + 1);
}

TEST_F(MakecoverFaxcoverTest, DateTemplateStyleLabelsAndCodePage) {
  const fs::path ours_ini = root_ / "ours.ini";
  // The call that uses this template gives no --style, so finding its title also shows that style
  // 1 is the one drawn by default.
  std::ofstream(ours_ini) << "[DEFINE]\nFONTNAME=Arial\n[STYLE1]\nTITLE_STRING=OUR OWN\n";
  fs::create_directories(root_ / "config" / "makecover");
  struct Case {
    std::vector<std::string> args;
    const char* settings_file;  // faxcover.ini, "" for none
    const char* locale;
    std::vector<std::string> shown;
  };
  // The cases go in pairs of a default and what overrides it: the locale's date against -D, and
  // Style=2 from the settings file against --style 3. The expected texts include their JSON
  // quotes, so a whole value must match; "\"FAX\"" is not found in "TELEFAX".
  const Case cases[] = {
      {{"-n", "1"}, "", "C.UTF-8", {"\"Date: 3/4/2026 5:06:07 AM\"", "\"FAX\""}},
      {{"-n", "1"}, "", "de_DE.UTF-8", {"\"Datum: 04.03.2026 05:06:07\""}},
      {{"-n", "1", "-D", "%Y/%m/%d %H.%M"}, "", "C.UTF-8", {"\"Date: 2026/03/04 05.06\""}},
      {{"-n", "1"}, "Style=2\n", "C.UTF-8", {"\"TELEFAX\""}},
      {{"-n", "1", "--style", "3"}, "Style=2\n", "C.UTF-8", {"\"FACSIMILE\""}},
      {{"-n", "1", "-C", ours_ini.string()}, "", "C.UTF-8", {"\"OUR OWN\""}},
      {{"-n", "1", "-t", "山田太郎", "-f", "Ωmega"},
       "",
       "C.UTF-8",
       {"\"  Name: 山田太郎\"", "\"Name: Ωmega\"", "\"charset\":0"}},
      {{"-n", "1", "-t", "Łukasz Żak"}, "", "C.UTF-8", {"\"  Name: Łukasz Żak\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown[0]);
    const fs::path settings = root_ / "config" / "makecover" / "faxcover.ini";
    // Without this, Style=2 from an earlier case would still be in force for the later ones, and
    // the style 1 title "OUR OWN" would not be drawn.
    fs::remove(settings);
    if (c.settings_file[0] != '\0') std::ofstream(settings) << c.settings_file;
    // Overrides the fixture's LC_ALL for one turn of the loop.
    const mctest::ScopedEnv locale("LC_ALL", c.locale);
    const mctest::ProgramResult r = RunRecords(c.args);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    for (const std::string& shown : c.shown) {
      EXPECT_NE(r.out.find(shown), std::string::npos) << shown << " not in\n" << r.out;
    }
  }
}

// The TextOut records of a page: text, x, y, cx, cy.
struct DrawnText {
  std::string text;
  // The tests treat x and y as the top left corner: x + cx is the right edge and y + cy the lower
  // one.
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};
std::vector<DrawnText> DrawnTexts(const std::string& records) {
  std::vector<DrawnText> texts;
  std::istringstream lines(records);
  for (std::string line; std::getline(lines, line);) {
    // With the last argument false, a line that is not JSON gives a discarded value instead of an
    // exception. A message merged in from standard error is therefore skipped.
    const nlohmann::json op = nlohmann::json::parse(line, nullptr, false);
    if (op.is_discarded() || op.value("op", "") != "TextOut") continue;
    // A key the record lacks becomes 0 or empty. The texts stay in the order they were drawn, and
    // tests that join wrapped lines depend on that.
    texts.push_back({op.value("text", ""), op.value("x", 0), op.value("y", 0), op.value("cx", 0),
                     op.value("cy", 0)});
  }
  return texts;
}

// Returns the first match as a pointer into the caller's vector, so that vector must outlive the
// pointer and stay unchanged. No match gives null, which is why callers assert on it before
// reading the row.
const DrawnText* TextStarting(const std::vector<DrawnText>& texts, const std::string& start) {
  for (const DrawnText& t : texts) {
    if (t.text.rfind(start, 0) == 0) return &t;
  }
  return nullptr;
}

// A4 at 200 dpi: 1653 pixels across, the footer rule 240 pixels in from either side, its y.
constexpr int kPageWidth = 1653;
constexpr int kMargin = 240;
// Works out to 2338 - 336 = 2002.
constexpr int kFooterY = 2338 - 21 * 16;

// Words(3) is "word0 word1 word2". The numbers let a test tell which words reached the page: the
// last of Words(2000) is word1999, and it is gone when the text was cut.
std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += (i == 0 ? "" : " ") + std::string("word") + std::to_string(i);
  return text;
}

TEST_F(MakecoverFaxcoverTest, CommentsWrapToThePageAndATooLongTextEndsWithDots) {
  struct Case {
    std::string comment;
    bool all_words;  // every word is on the page, else the text ends with "..."
  };
  // Words(90) has ten words of 5 characters, eighty of 6 and 89 blanks: 50 + 480 + 89 = 619, so it
  // passes the 529 bytes. The last case mixes line breaks with 300 letters that have no blank to
  // wrap at, so these must be split inside the word.
  const Case cases[] = {
      {Words(60), true},     // 400 characters on one line, as sendfax passes a comment
      {Words(90), true},     // more than the comment field's 529 bytes
      {Words(2000), false},  // more than the page holds
      {Words(20) + "\\n" + Words(30) + "\\n" + std::string(300, 'x'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment.substr(0, 40));
    const mctest::ProgramResult r =
        RunRecords({"-n", "1", "-t", "Bob", "-s", "a4", "-c", c.comment, "-r", "Invoice 42"});
    ASSERT_EQ(r.exit_code, 0) << r.out.substr(0, 300);
    const std::vector<DrawnText> texts = DrawnTexts(r.out);
    // Collects the comment's lines, known by how they start, with a blank after each. A word at
    // the end of a line is then followed by a blank like any other, which the searches below count
    // on.
    std::string drawn;
    for (const DrawnText& t : texts) {
      EXPECT_GE(t.x, kMargin) << t.text;
      // Holds for every text on the page, not only the comment: with the check above, each must
      // lie between 240 and 1653 - 240 = 1413.
      EXPECT_LE(t.x + t.cx, kPageWidth - kMargin) << t.text;
      if (t.text.rfind("word", 0) == 0 || t.text.rfind("xx", 0) == 0) drawn += t.text + " ";
    }
    const DrawnText* row = TextStarting(texts, "  Name: Bob");
    ASSERT_NE(row, nullptr);
    EXPECT_LE(row->y + 2 * row->cy, kFooterY);  // the row and the date line above the footer
    if (c.all_words) {
      // The blank after each word keeps "word19 " from matching word190. A word the comment does
      // not hold is skipped: the mixed case ends at word29, so word59 is not asked of it.
      for (const std::string word : {"word0 ", "word19 ", "word59 ", "xxxxxxxx"}) {
        if (c.comment.find(word.substr(0, word.size() - 1)) == std::string::npos) continue;
        EXPECT_NE(drawn.find(word), std::string::npos) << word << " not in " << drawn;
      }
      EXPECT_NE(TextStarting(texts, "Regarding: Invoice 42"), nullptr);
    } else {
      // Three signs that the text was cut: the last word is missing, a line of words ends in dots,
      // and the "Regarding:" line has given way because the comment took all the room.
      EXPECT_EQ(drawn.find("word1999"), std::string::npos);
      EXPECT_NE(drawn.find("... "), std::string::npos) << drawn;
      EXPECT_EQ(TextStarting(texts, "Regarding:"), nullptr);
    }
  }
}

TEST_F(MakecoverFaxcoverTest, WrappingCostIsBoundedForAnyTemplateAndComment) {
  // A template whose last line starts past the right edge leaves no room across; 500 lines of
  // 255 characters then draw nothing below the comment line, and one-byte-wide room draws no
  // more lines than the page holds.
  struct Case {
    int start_x;  // the last line's start, grid units
    std::size_t most_texts;
  };
  std::string comment;
  // Makes 500 * 255 + 499 * 2 = 128498 bytes in a single argument. Linux takes at most 131072
  // bytes for one argument with 4 KiB pages, so a comment much longer than this could not be
  // passed at all.
  for (int i = 0; i < 500; ++i) comment += (i ? "\\n" : "") + std::string(255, 'W');
  // 200 is the start with no room across, and -16 the one with very little. The limits count every
  // text on the page, title and labels included, so they are far below the 500 or more that
  // drawing each comment line would take.
  for (const Case c : {Case{200, 8}, Case{-16, 80}}) {
    SCOPED_TRACE(c.start_x);
    const fs::path ini = root_ / "edge.ini";
    std::ofstream(ini) << "[STYLE1]\nLINE_COUNT=1\nLINE1_SX=" << c.start_x
                       << "\nLINE1_SY=40\nLINE1_EX=-1\nLINE1_EY=40\n";
    const mctest::ProgramResult r =
        RunRecords({"-n", "1", "-s", "a4", "-C", ini.string(), "-c", comment});
    ASSERT_EQ(r.exit_code, 0) << r.out.substr(0, 300);
    EXPECT_LE(DrawnTexts(r.out).size(), c.most_texts);
  }
}

TEST_F(MakecoverFaxcoverTest, LongReceiverValuesStayInTheirColumn) {
  std::string ideographs;
  // Twenty rounds of two ideographs make 40 characters but 120 bytes in UTF-8, so this name is
  // long both in bytes and in width.
  for (int i = 0; i < 20; ++i) ideographs += "山田";
  for (const std::string& to : {std::string(60, 'W'), std::string(60, '@'), ideographs,
                                std::string("Dr. Bartholomew Fitzgerald-Montgomery III")}) {
    SCOPED_TRACE(to);
    const mctest::ProgramResult r =
        RunRecords({"-n", "+1 555 0100", "-s", "a4", "-t", to, "-x", "Acme"});
    ASSERT_EQ(r.exit_code, 0) << r.out.substr(0, 300);
    const std::vector<DrawnText> texts = DrawnTexts(r.out);
    const DrawnText* name = TextStarting(texts, "  Name: ");
    const DrawnText* fax = TextStarting(texts, "  Fax: ");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(fax, nullptr);
    // The name may reach up to the fax column but not touch it. Whether the name is complete is
    // not checked in this row but on the "To:" line.
    EXPECT_LT(name->x + name->cx, fax->x) << name->text;
    // The whole name on the "To:" line, which wraps it (a blank may become a line break).
    std::string drawn;
    // The texts are joined in drawing order with nothing between them, and blanks are then removed
    // on both sides. A name wrapped at a blank or inside a word gives the same string as one on a
    // single line.
    for (const DrawnText& t : texts) drawn += t.text;
    std::string name_alone = to + "," + "Acme";
    std::erase(drawn, ' ');
    std::erase(name_alone, ' ');
    EXPECT_NE(drawn.find("To:" + name_alone), std::string::npos) << drawn;
  }
}

TEST_F(MakecoverFaxcoverTest, Latin1TextIsReadAsCodePage1252) {
  // These bytes are not valid UTF-8. \x80 is the euro sign in code page 1252 but a control
  // character in ISO 8859-1, so it tells the two apart. The word is split into two literals
  // because a hex escape takes in every hex digit after it: "\xDFe" would be read as one number.
  const mctest::ProgramResult r =
      RunRecords({"-n", "1", "-s", "a4", "-t", "J\xFCrgen M\xFCller", "-c",
                  "Gr\xFC\xDF"
                  "e \x80 5"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("\"  Name: Jürgen Müller\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Grüße € 5\""), std::string::npos) << r.out;
}

TEST_F(MakecoverFaxcoverTest, ASuccessfulRunWritesNothingOnStandardError) {
  std::ofstream(hylafax_ / "faxcover.ps") << "%!PS-Adobe-2.0 EPSF-2.0\n";
  std::vector<std::string> args = SendfaxArgs("a4");
  args[1] = "faxcover.ps";
  // Run directly and not through RunMerged, because merging the streams would hide which of them a
  // message came from.
  const mctest::ProgramResult r = mctest::RunProgram("makecover-faxcover", args);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("%!PS-Adobe-3.0\n", 0), 0u);
}

TEST_F(MakecoverFaxcoverTest, RelativeTemplatesAreLookedUpInHylafaxsFolderFirst) {
  std::ofstream(hylafax_ / "faxcover.ps") << "%!PS-Adobe-2.0 EPSF-2.0\n";
  std::ofstream(hylafax_ / "ours.ini") << "[STYLE1]\nTITLE_STRING=FROM HYLAFAX\n";
  const fs::path work = root_ / "work";
  fs::create_directories(work);
  std::ofstream(work / "ours.ini") << "[STYLE1]\nTITLE_STRING=FROM HERE\n";
  std::ofstream(work / "mine.ini") << "[STYLE1]\nTITLE_STRING=ONLY HERE\n";
  struct Case {
    const char* name;
    const char* title;
  };
  // The three names cover the lookup: one only in HylaFAX's folder, one in both folders, where
  // HylaFAX's copy must win, and one only in the working folder, which must still be found.
  for (const Case c : {Case{"faxcover.ps", "\"FAX\""}, Case{"ours.ini", "\"FROM HYLAFAX\""},
                       Case{"mine.ini", "\"ONLY HERE\""}}) {
    SCOPED_TRACE(c.name);
    const mctest::ScopedEnv format("MAKECOVER_FAXCOVER_FORMAT", "records");
    // The shell changes folder for the tool alone, so the test program's own working folder stays
    // as it is. $0 is the folder, $1 the tool and $2 the template; if cd fails, the tool is not
    // run and the exit code is not 0.
    const mctest::ProgramResult r = mctest::RunProgram(
        "/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" -n 1 -s a4 -C \"$2\"", work.string(),
                    (mctest::BinDir() / "makecover-faxcover").string(), c.name});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find(c.title), std::string::npos);
  }
}

TEST_F(MakecoverFaxcoverTest, WithoutAPageSizesFileTheLocalesPaperIsTheDefault) {
  // The fixture wrote this file, so it has to go before the locale can decide.
  fs::remove(hylafax_ / "pagesizes");
  struct Case {
    const char* locale;
    const char* points;
  };
  for (const Case c : {Case{"C.UTF-8", "595 842"}, Case{"en_US.UTF-8", "612 792"}}) {
    SCOPED_TRACE(c.locale);
    const mctest::ScopedEnv locale("LC_ALL", c.locale);
    const mctest::ProgramResult r = RunMerged({"-n", "1", "-s", "default"});
    ASSERT_EQ(r.exit_code, 0) << r.out.substr(0, 300);
    EXPECT_EQ(RenderedSize(root_, r.out), c.points);
  }
}

TEST_F(MakecoverFaxcoverTest, WritesEveryPageFormatToStandardOutputOrAFile) {
  struct Case {
    const char* format;
    std::string magic;
  };
  // The TIFF mark needs its length given: it ends in a zero byte, and a string made from the plain
  // literal would stop before it and check only three bytes.
  const Case cases[] = {{"ps", "%!PS-Adobe-3.0"},
                        {"pdf", "%PDF-"},
                        {"tiff-g3", std::string("II*\0", 4)},
                        {"tiff-g4", std::string("II*\0", 4)},
                        {"png", "\x89PNG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const mctest::ProgramResult out =
        mctest::RunProgram("makecover-faxcover", {"-n", "1", "-s", "a4", "--format", c.format});
    ASSERT_EQ(out.exit_code, 0) << out.err;
    EXPECT_EQ(out.out.rfind(c.magic, 0), 0u);
    const fs::path file = root_ / (std::string("page.") + c.format);
    const mctest::ProgramResult to_file = mctest::RunProgram(
        "makecover-faxcover", {"-n", "1", "-s", "a4", "--format", c.format, "-o", file.string()});
    ASSERT_EQ(to_file.exit_code, 0) << to_file.err;
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(mctest::ReadWholeFile(file).rfind(c.magic, 0), 0u);
    EXPECT_TRUE(IsEmptyFolder(tmpdir_));
  }
  // A page that cannot be written is exit code 1, a failure while running, unlike the 2 for a call
  // that is wrong in itself.
  const mctest::ProgramResult nowhere = mctest::RunProgram(
      "makecover-faxcover", {"-n", "1", "-o", (root_ / "missing" / "page.ps").string()});
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_NE(nowhere.err.find("-o: cannot write"), std::string::npos) << nowhere.err;
}

// Starts makecover-faxcover with the test stop, waits until it has stopped itself with the
// receiver's page drawn and not yet put in place, sends `signal` and lets it go on; its wait
// status.
int SignalledRun(int signal, const std::vector<std::string>& args) {
  const std::string path = (mctest::BinDir() / "makecover-faxcover").string();
  // The argument list is built before the fork, so the child has little left to do before execv.
  // The pointers lead into `path` and `args`, which outlive the call, and execv does not change
  // the strings in spite of the type it asks for.
  std::vector<char*> argv = {const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  // If execv fails, the child leaves with 127 through _exit, without running the test program's
  // exit handlers. The parent then sees an exit where it expects a stop and reports a failure.
  if (pid == 0) {
    const int null_fd = ::open("/dev/null", O_RDWR);
    ::dup2(null_fd, STDOUT_FILENO);
    ::dup2(null_fd, STDERR_FILENO);
    ::setenv("MAKECOVER_FAXCOVER_TEST_STOP", "1", 1);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  // The order matters from here: wait for the stop, send the signal, then SIGCONT. SIGTERM, SIGINT
  // and SIGHUP stay pending while a process is stopped, so the signal takes effect as the tool
  // wakes, before it can put the page in place.
  int status = 0;
  // WUNTRACED makes waitpid return for a stopped child as well. Without it the test would wait for
  // an exit that cannot come, since only this function wakes the child.
  if (::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) {
    // ASSERT macros need a function that returns void, so the failure is recorded here and the
    // function returns by hand.
    ADD_FAILURE() << "the run did not stop itself";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return status;
  }
  ::kill(pid, signal);
  ::kill(pid, SIGCONT);
  ::waitpid(pid, &status, 0);
  // This is the raw wait status, not an exit code: callers take it apart with WIFSIGNALED and
  // WTERMSIG.
  return status;
}

// The front end needs no temporary folder and writes nothing into the home folder: it works with
// TMPDIR unusable and a home folder it may not write to, and its page is the one file it makes.
TEST_F(MakecoverFaxcoverTest, WritesItsPageAndNothingElseWhateverTmpdirAndHome) {
  const fs::path home = root_ / "home";
  const fs::path out = root_ / "out";
  fs::create_directories(home);
  fs::create_directories(out);
  std::ofstream(root_ / "a-file") << "x";
  // Root is not held back by permission bits, so the runs have to be made unprivileged for the
  // read-only home folder below to mean anything.
  const mctest::Runner runner = [&] {
    mctest::Runner unprivileged = mctest::Runner::Unprivileged();
    unprivileged.Own(root_.path());
    return unprivileged;
  }();
  // Read and execute let the folder be listed and entered, but nothing can be created in it. The
  // read bit is kept so that the test can still look inside.
  fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string long_tmpdir = "/" + std::string(222, 't');
  // TMPDIR is in turn a folder that does not exist, a plain file, a path of 223 characters, and
  // unset, for which the empty string stands.
  for (const std::string& tmpdir :
       {std::string("/nonexistent"), (root_ / "a-file").string(), long_tmpdir, std::string()}) {
    SCOPED_TRACE(tmpdir);
    for (const bool to_file : {false, true}) {
      mctest::Runner run = runner;
      // The names without an equals sign are unset, so no XDG folder from outside can take files
      // that would otherwise have landed in HOME.
      run.environment = {"HOME=" + home.string(), "XDG_DATA_HOME", "XDG_CACHE_HOME",
                         tmpdir.empty() ? std::string("TMPDIR") : "TMPDIR=" + tmpdir};
      std::vector<std::string> args = {"-n", "+1 555 0100", "-t", "Bob", "-s", "a4"};
      if (to_file) args.insert(args.end(), {"-o", (out / "page.ps").string()});
      const mctest::ProgramResult r = mctest::RunBounded("makecover-faxcover", args, run);
      ASSERT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.err, "");
      const std::string page = to_file ? mctest::ReadWholeFile(out / "page.ps") : r.out;
      EXPECT_EQ(page.rfind("%!PS-Adobe-3.0", 0), 0u);
      // PageText writes its own copy to page.ps in the root folder, not in `out`, so it does not
      // disturb the listing that follows.
      EXPECT_NE(PageText(root_, page).find("Bob"), std::string::npos);
      EXPECT_TRUE(IsEmptyFolder(home));
      std::vector<std::string> made;
      // The whole folder is listed rather than looking for one name, so a temporary file left
      // beside the page shows up as well.
      for (const auto& e : fs::directory_iterator(out)) made.push_back(e.path().filename());
      EXPECT_EQ(made, to_file ? std::vector<std::string>{"page.ps"} : std::vector<std::string>{});
      // Clears the folder for the next run. After a run to standard output there is nothing to
      // remove, which fs::remove accepts without an error.
      fs::remove(out / "page.ps");
    }
  }
}

TEST_F(MakecoverFaxcoverTest, ASignalBeforeThePageIsInPlaceLeavesNothingBehind) {
  const fs::path out = root_ / "out";
  fs::create_directories(out);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const int status = SignalledRun(signal, {"-n", "+1 555 0100", "-t", "Bob Receiver", "-s", "a4",
                                             "-o", (out / "page.ps").string()});
    // The tool must end by the signal itself, not by an exit code of its own, so that its caller
    // can see why it ended. Nothing may be left in `out`, neither a page nor part of one, and so
    // each signal can use the same folder.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(IsEmptyFolder(out));
    EXPECT_TRUE(IsEmptyFolder(tmpdir_));
  }
}

TEST_F(MakecoverFaxcoverTest, Style1FrameClearsTheReceiverRow) {
  const mctest::ProgramResult r = RunRecords({"-n", "+1 555 0100", "-t", "Bob", "-s", "a4"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::vector<DrawnText> texts = DrawnTexts(r.out);
  const DrawnText* row = TextStarting(texts, "  Name: Bob");
  ASSERT_NE(row, nullptr);
  std::istringstream lines(r.out);
  int vertical_rules = 0;
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json op = nlohmann::json::parse(line, nullptr, false);
    if (op.is_discarded() || op.value("op", "") != "Line") continue;
    const int x1 = op.value("x1", 0);
    // Only lines that start and end at the same x are vertical; the others are left out.
    if (x1 != op.value("x2", 0)) continue;
    ++vertical_rules;
    // Half the pen's width is rounded down and one pixel added, so the stroke is taken slightly
    // too wide rather than too narrow: a pen of 5 gives 3, a pen of 1 gives 1.
    const int half_pen = op.value("penWidth", 1) / 2 + 1;
    const bool beside_row = x1 + half_pen < row->x || x1 - half_pen > row->x + row->cx;
    // A line may be drawn upwards or downwards, so its two ends are put in order before they are
    // compared with the row.
    const int top = std::min(op.value("y1", 0), op.value("y2", 0));
    const int bottom = std::max(op.value("y1", 0), op.value("y2", 0));
    const bool crosses_row = top < row->y + row->cy && bottom > row->y;
    EXPECT_TRUE(beside_row || !crosses_row) << line;
  }
  // Without this count the test would also pass on a page with no frame, as the loop would then
  // have nothing to check.
  EXPECT_EQ(vertical_rules, 2);
}

// A black 24-bit BMP of `width` x `height` pixels.
std::string BlackBmp(int width, int height) {
  // BMP rows are padded to a multiple of four bytes. A width of 3 needs 9 bytes and takes 12; the
  // logo's 64 pixels need 192 and take just that.
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string b = "BM";
  // BMP numbers are little-endian, so the low byte goes first; the cast keeps only the lowest
  // eight bits of each shifted value.
  const auto u32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
  };
  const auto u16 = [&b](std::uint16_t v) {
    b += static_cast<char>(v);
    b += static_cast<char>(v >> 8);
  };
  // The file size comes first: 14 bytes of file header, 40 of info header, then the pixels. For 64
  // by 32 that is 54 + 192 * 32 = 6198. The second 54 is where the pixels start, and the 40 is the
  // info header's own length.
  u32(static_cast<std::uint32_t>(54 + stride * height));
  u32(0);
  u32(54);
  u32(40);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));
  // One plane, then 24 bits per pixel.
  u16(1);
  u16(24);
  // The rest of the info header: compression, image size, two resolutions and two colour counts.
  // Zero means uncompressed for the first and is allowed for the others in an uncompressed image.
  for (int i = 0; i < 6; ++i) u32(0);
  b.append(static_cast<std::size_t>(stride * height), '\0');
  return b;
}

// The integer after "\"key\":" in the first record of `op`, -1 when there is none.
int RecordValue(const std::string& records, const std::string& op, const std::string& key) {
  const std::size_t at = records.find("\"op\":\"" + op + "\"");
  if (at == std::string::npos) return -1;
  // Goes back to the start of the record, since a key may stand before "op" in it. In the first
  // line rfind gives npos, and adding 1 wraps that to 0, the start of the text.
  const std::size_t line = records.rfind('\n', at) + 1;
  const std::size_t value = records.find("\"" + key + "\":", line);
  if (value == std::string::npos) return -1;
  // The 3 is for the two quotes and the colon around the key.
  return std::stoi(records.substr(value + key.size() + 3));
}

// The logo is on the PostScript page, every pixel of it where the records put it.
TEST_F(MakecoverFaxcoverTest, TheLogoIsOnThePostScriptPage) {
  const fs::path logo = root_ / "logo.bmp";
  std::ofstream(logo, std::ios::binary) << BlackBmp(64, 32);
  const std::vector<std::string> args = {"-n", "+1 555 0100", "-t",     "Bob",
                                         "-s", "a4",          "--logo", logo.string()};
  const mctest::ProgramResult records = RunRecords(args);
  ASSERT_EQ(records.exit_code, 0) << records.out;
  // Ghostscript is later run at this resolution, so one pixel of its image is one pixel of the
  // records and the coordinates can be compared without scaling.
  const int dpi = RecordValue(records.out, "StartPage", "dpiX");
  const int x = RecordValue(records.out, "StretchBlt", "x");
  const int y = RecordValue(records.out, "StretchBlt", "y");
  const int w = RecordValue(records.out, "StretchBlt", "w");
  const int h = RecordValue(records.out, "StretchBlt", "h");
  ASSERT_GT(dpi, 0);
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);

  const mctest::ProgramResult ps = RunMerged(args);
  ASSERT_EQ(ps.exit_code, 0) << ps.out.substr(0, 300);
  const fs::path file = root_ / "logo.ps";
  const fs::path pgm = root_ / "logo.pgm";
  std::ofstream(file, std::ios::binary) << ps.out;
  mctest::RunProgram("/usr/bin/gs",
                     {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pgmraw",
                      "-r" + std::to_string(dpi), "-sOutputFile=" + pgm.string(), file.string()});
  // "P5", comment lines, "WIDTH HEIGHT", "255", then the pixels.
  std::istringstream image(mctest::ReadWholeFile(pgm));
  std::string line;
  std::getline(image, line);
  ASSERT_EQ(line, "P5");
  while (image.peek() == '#') std::getline(image, line);
  int width = 0, height = 0, maximum = 0;
  image >> width >> height >> maximum;
  // Exactly one whitespace byte parts the header from the pixels. Skipping more could swallow
  // pixels whose value happens to be that of a blank or a line break.
  image.get();
  // This iterator reads raw bytes and does not skip whitespace, as formatted reading would. The
  // extra parentheses keep the line from being read as a function declaration.
  std::string grey((std::istreambuf_iterator<char>(image)), std::istreambuf_iterator<char>());
  ASSERT_EQ(grey.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  long black = 0, outside = 0;
  // The loops cover the logo and a border one pixel wide, leaving out what lies off the page. If
  // the logo were one pixel too far right, `black` would be short by h and `outside` would be h.
  for (int row = y - 1; row <= y + h; ++row) {
    for (int column = x - 1; column <= x + w; ++column) {
      if (row < 0 || column < 0 || row >= height || column >= width) continue;
      // Only full black counts as ink, so a logo blurred or greyed by scaling would fall short of
      // w * h.
      const bool ink = grey[static_cast<std::size_t>(row) * width + column] == '\0';
      const bool inside = row >= y && row < y + h && column >= x && column < x + w;
      (inside ? black : outside) += ink ? 1 : 0;
    }
  }
  EXPECT_EQ(black, static_cast<long>(w) * h);
  EXPECT_EQ(outside, 0);
}

}  // namespace
