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

#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

constexpr char kTime[] = "2026-03-04 05:06:07";

// Runs the tool through sh with 2>&1, as sendfax's pipe takes both streams.
mctest::ProgramResult RunMerged(const std::vector<std::string>& args) {
  std::vector<std::string> sh_args = {"-c", "exec \"$0\" \"$@\" 2>&1",
                                      (mctest::BinDir() / "makecover-faxcover").string()};
  sh_args.insert(sh_args.end(), args.begin(), args.end());
  return mctest::RunProgram("/bin/sh", sh_args);
}

// Ghostscript's text of a PostScript document.
std::string PageText(const mctest::TempRoot& root, const std::string& ps) {
  const fs::path file = root / "page.ps";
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
  mctest::RunProgram("/usr/bin/gs", {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pgmraw",
                                     "-r72", "-sOutputFile=" + pgm.string(), file.string()});
  // "P5", comment lines, then "WIDTH HEIGHT".
  std::istringstream header(mctest::ReadWholeFile(pgm));
  std::string line;
  std::getline(header, line);
  while (std::getline(header, line) && line.starts_with("#")) {
  }
  return line;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool IsEmptyFolder(const fs::path& folder) {
  return fs::is_directory(folder) && fs::directory_iterator(folder) == fs::directory_iterator();
}

class MakecoverFaxcoverTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(tmpdir_); }
  // Every run's temporary folder lies in TMPDIR, which must be empty again afterwards; no user
  // or system settings file is seen.
  mctest::TempRoot root_;
  fs::path tmpdir_ = root_ / "tmpdir";
  mctest::ScopedEnv tmp_{"TMPDIR", tmpdir_.c_str()};
  mctest::ScopedEnv config_{"XDG_CONFIG_HOME", (root_ / "config").c_str()};
  mctest::ScopedEnv time_{"MAKECOVER_TEST_LOCAL_TIME", kTime};
  mctest::ScopedEnv locale_{"LC_ALL", "C.UTF-8"};
};

// sendfax's options in its order, for every value it may pass.
std::vector<std::string> SendfaxArgs(const std::string& page_size) {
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

TEST_F(MakecoverFaxcoverTest, CalledAsSendfaxCallsItPrintsOnePageWithEveryValue) {
  // A -C naming a PostScript template of faxcover's draws with our shipped one.
  const fs::path ps_template = root_ / "faxcover.ps";
  std::ofstream(ps_template) << "%!PS-Adobe-2.0 EPSF-2.0\n";
  struct Case {
    const char* page_size;
    const char* points;
  };
  for (const Case c : {Case{"a4", "595 842"}, Case{"na-let", "612 792"},
                       Case{"North American Letter", "612 792"}, Case{"ISO A4", "595 842"}}) {
    SCOPED_TRACE(c.page_size);
    std::vector<std::string> args = SendfaxArgs(c.page_size);
    args[1] = ps_template.string();
    const mctest::ProgramResult r = RunMerged(args);
    ASSERT_EQ(r.exit_code, 0) << r.out.substr(0, 300);
    EXPECT_EQ(r.out.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_EQ(Count(r.out, "\n%%Page: "), 1u);
    EXPECT_EQ(RenderedSize(root_, r.out), c.points);
    // The page is the whole paper, not clipped to what cairo takes for the drawing's extent (a
    // box that cuts the descenders of the lowest line), and its page size the paper's in whole
    // points (cairo rounds a fraction up: 596 for A4).
    const std::string points = c.points;
    EXPECT_EQ(Count(r.out, "\n%%BoundingBox: 0 0 " + points + "\n"), 1u);
    EXPECT_EQ(Count(r.out, "\n%%PageBoundingBox: 0 0 " + points + "\n"), 1u);
    EXPECT_EQ(Count(r.out, "\n" + points + " cairo_set_page_size\n"), 1u);
    const std::string text = PageText(root_, r.out);
    for (const char* value :
         {"FAX", "Call me", "after lunch", "Alice Sender", "Berlin", "+49 30 1234", "Invoice 42",
          "Bob Receiver", "+49 30 999", "Acme GmbH", "Munich", "+49 89 555", "+49 89 556",
          "Sender AG", "Pages: 3", "Date: 04.03.2026"}) {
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
  const Case cases[] = {
      {{"-n", "1", "-q", "x"}, "unknown option -q"},
      {{"-n", "1", "--colour", "red"}, "unknown option --colour"},
      {{"-n", "1", "-t"}, "-t needs a value"},
      {{"-n", "1", "stray"}, "unexpected argument"},
      {{"-t", "Bob"}, "no fax number"},
      {{"-n", "1", "-s", "a9"}, "-s: \"a9\" is no page size"},
      {{"-n", "1", "-f", long_name}, "-f: the text takes 130 bytes"},
      {{"-n", "1", "-t", "Bob \xF0\x9F\x98\x80"}, "-t: the text is not valid UTF-8"},
      {{"-n", "1", "-t", "\xFF"}, "-t: the text is not valid UTF-8"},
      {{"-n", "1", "--style", "12"}, "has no style 12"},
      {{"-n", "1", "--style", "two"}, "--style: \"two\""},
      {{"-n", "1", "--labels", "QEVC"}, "--labels"},
      {{"-n", "1", "-m", "0"}, "-m:"},
      {{"-n", "1", "-C", "/nonexistent/cover.ps"}, "cannot read the template"},
      {{"-n", "1", "--logo", "/nonexistent/logo.bmp"}, "--logo: cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const mctest::ProgramResult r = RunMerged(c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out.rfind("makecover-faxcover: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(Count(r.out, "\n"), 1u) << r.out;
    EXPECT_TRUE(IsEmptyFolder(tmpdir_));
  }
  const mctest::ProgramResult help = RunMerged({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: makecover-faxcover", 0), 0u) << help.out;
}

// The page's records with StartDoc's output name (a temporary name) left out.
std::string StableRecords(const std::string& records) {
  std::string out;
  std::size_t at = 0;
  while (at < records.size()) {
    const std::size_t end = records.find('\n', at);
    const std::string line = records.substr(at, end - at);
    at = end == std::string::npos ? records.size() : end + 1;
    if (line.find("\"op\":\"StartDoc\"") == std::string::npos) out += line + "\n";
  }
  return out;
}

mctest::ProgramResult RunRecords(const std::vector<std::string>& args) {
  const mctest::ScopedEnv format("MAKECOVER_FAXCOVER_FORMAT", "records");
  return RunMerged(args);
}

TEST_F(MakecoverFaxcoverTest, DrawsTheSamePageAsMakecoverForTheSameJob) {
  const mctest::ProgramResult ours =
      RunRecords({"-c", "See you", "-f", "Alice", "-n", "+1 555 0100", "-t", "Bob", "-X", "Acme",
                  "-s", "a4", "--style", "2"});
  ASSERT_EQ(ours.exit_code, 0) << ours.out;

  {
    const mctest::ScopedEnv root("MAKECOVER_ROOT", (root_ / "makecover").c_str());
    const mctest::ScopedEnv no_tmp("TMPDIR", nullptr);
    fs::create_directories(root_ / "makecover");
    std::ofstream(root_ / "makecover" / "printers.ini")
        << "[Fax1]\nDriver=VZ 5220DX (FAX) Driver\nFormat=records\n";
    ASSERT_EQ(
        mctest::RunProgram("makecover-job",
                           {"write", "--printer", "Fax1", "--paper", "A4", "--resolution", "200",
                            "--style", "2", "--comment", "See you", "--sender-name", "Alice",
                            "--sender-company", "Acme", "--receiver", "Bob=+1 555 0100"})
            .exit_code,
        0);
    ASSERT_EQ(mctest::RunProgram("makecover", {"Fax1!VZ", "5220DX", "(FAX)", "Driver"}).exit_code,
              0);
    std::string page;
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
  const auto row_y = [](const std::string& records) {
    const std::size_t at = records.find("\"text\":\"  Name: Bob\"");
    const std::size_t y = records.find("\"y\":", at);
    return at == std::string::npos ? -1 : std::stoi(records.substr(y + 4));
  };
  EXPECT_EQ(row_y(extra) - row_y(plain), 75);  // style 2's comment font: 75 pixels
  EXPECT_EQ(Count(extra, "\n"), Count(plain, "\n") + 1);
}

TEST_F(MakecoverFaxcoverTest, DateTemplateStyleLabelsAndCodePage) {
  const fs::path ours_ini = root_ / "ours.ini";
  std::ofstream(ours_ini) << "[DEFINE]\nFONTNAME=Arial\n[STYLE1]\nTITLE_STRING=OUR OWN\n";
  fs::create_directories(root_ / "config" / "makecover");
  struct Case {
    std::vector<std::string> args;
    const char* settings_file;  // faxcover.ini, "" for none
    const char* locale;
    std::vector<std::string> shown;
  };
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
    fs::remove(settings);
    if (c.settings_file[0] != '\0') std::ofstream(settings) << c.settings_file;
    const mctest::ScopedEnv locale("LC_ALL", c.locale);
    const mctest::ProgramResult r = RunRecords(c.args);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    for (const std::string& shown : c.shown) {
      EXPECT_NE(r.out.find(shown), std::string::npos) << shown << " not in\n" << r.out;
    }
  }
}

// A black 24-bit BMP of `width` x `height` pixels.
std::string BlackBmp(int width, int height) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string b = "BM";
  const auto u32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
  };
  const auto u16 = [&b](std::uint16_t v) {
    b += static_cast<char>(v);
    b += static_cast<char>(v >> 8);
  };
  u32(static_cast<std::uint32_t>(54 + stride * height));
  u32(0);
  u32(54);
  u32(40);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));
  u16(1);
  u16(24);
  for (int i = 0; i < 6; ++i) u32(0);
  b.append(static_cast<std::size_t>(stride * height), '\0');
  return b;
}

// The integer after "\"key\":" in the first record of `op`, -1 when there is none.
int RecordValue(const std::string& records, const std::string& op, const std::string& key) {
  const std::size_t at = records.find("\"op\":\"" + op + "\"");
  if (at == std::string::npos) return -1;
  const std::size_t line = records.rfind('\n', at) + 1;
  const std::size_t value = records.find("\"" + key + "\":", line);
  if (value == std::string::npos) return -1;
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
  image.get();
  std::string grey((std::istreambuf_iterator<char>(image)), std::istreambuf_iterator<char>());
  ASSERT_EQ(grey.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  long black = 0, outside = 0;
  for (int row = y - 1; row <= y + h; ++row) {
    for (int column = x - 1; column <= x + w; ++column) {
      if (row < 0 || column < 0 || row >= height || column >= width) continue;
      const bool ink = grey[static_cast<std::size_t>(row) * width + column] == '\0';
      const bool inside = row >= y && row < y + h && column >= x && column < x + w;
      (inside ? black : outside) += ink ? 1 : 0;
    }
  }
  EXPECT_EQ(black, static_cast<long>(w) * h);
  EXPECT_EQ(outside, 0);
}

}  // namespace
