// The built program under faults from outside: killed in the middle of a job, a root it may not
// write, a temporary folder that is missing or full, printers, templates, logos and label
// libraries that are odd or hostile, and files that change size while they are read. In every
// case the run exits 0 silently, ends in time, releases its guard, leaves every page it spooled
// whole, and writes nothing but its own files (the hive, its locks, the temporary folder's
// names and pages).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <tiffio.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/job_settings.h"
#include "store/record_bytes.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/job_file.h"
#include "tests/support/registry_tool.h"
#include "tests/support/run_bounded.h"
#include "tests/support/run_program.h"
#include "tests/support/running_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"
#include "tests/support/tiff_pages.h"

namespace {

namespace fs = std::filesystem;
using mctest::RunBounded;

const std::string kTail = "Fax1!VZ 5220DX (FAX) Driver";
const std::string kZeroName(520, '0');

// The program's own files under the root, which a run may make or change: the hive and its
// logs, the locks, the remembered font answers (and their temporary while written), the folders
// it makes, and the names and pages in the temporary folder.
bool ProgramOwned(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  const std::string name = relative.filename().string();
  return first.rfind("registry.sqlite3", 0) == 0 || first == "locks" || relative == "Temp" ||
         first == "fonts.cache" || first.rfind(".fonts.cache.", 0) == 0 || relative == "AppData" ||
         (first == "Temp" && (name.rfind("CP_", 0) == 0 || name.rfind(".CP_", 0) == 0));
}

// Every path under `root` that is not the program's own, with its kind, size and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::end(it); it.increment(ec)) {
    const fs::path relative = fs::relative(it->path(), root);
    if (ProgramOwned(relative)) continue;
    const fs::file_status status = it->symlink_status();
    std::string what = std::to_string(static_cast<int>(status.type()));
    if (fs::is_regular_file(status)) {
      const std::uintmax_t size = fs::file_size(it->path());
      what += ' ';
      what += std::to_string(size);
      if (size <= (4u << 20)) {
        what += ' ';
        what += mctest::ReadWholeFile(it->path());
      }
    }
    files[relative.string()] = what;
  }
  return files;
}

// A file of `size` bytes that holds no data (a sparse file).
void MakeSparse(const fs::path& path, off_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0) << path;
  EXPECT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A BMP file header and BITMAPINFOHEADER as given, then `pixels` bytes of zeros.
std::vector<std::uint8_t> Bmp(std::uint32_t file_size, std::uint32_t pixel_offset,
                              std::uint32_t header_size, std::int32_t width, std::int32_t height,
                              std::uint16_t bits, std::size_t pixels) {
  std::vector<std::uint8_t> b =
      mctest::BmpHeaders(file_size, pixel_offset, header_size, width, height, bits);
  b.resize(b.size() + pixels, 0);
  return b;
}

// A job for Fax1 with everything the page can show: the comment, the sender, a logo (at
// `logo`), the date and `receivers` receivers, a page for each when `page_per_receiver`.
std::vector<std::uint8_t> FullJob(const std::string& logo, std::int16_t receivers = 0,
                                  bool page_per_receiver = false) {
  mctest::Job job;
  job.receivers_on = receivers > 0;
  job.page_per_receiver = page_per_receiver;
  job.receiver_count = receivers;
  std::vector<std::uint8_t> bytes = job.Bytes();
  mc::WriteInt16(bytes, mc::job::kLogoOn, logo.empty() ? 0 : 1);
  mc::WriteInt16(bytes, mc::job::kLogoScale, 100);
  mc::WriteText(bytes, mc::job::kLogoPath, logo);
  mc::WriteInt16(bytes, mc::job::kCommentOn, 1);
  mc::WriteText(bytes, mc::job::kComment, "Quotation attached");
  mc::WriteInt16(bytes, mc::job::kDateOn, 1);
  mc::WriteInt16(bytes, mc::job::kSenderOn, 1);
  mc::WriteText(bytes, mc::At(mc::job::kSender, mc::party::kEntry2726.field), "Ada Lovelace");
  return bytes;
}

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mctest::AddPrinter(root_.path(), "Fax1", "records");
    mctest::WriteBytes(root_ / "AppData" / "Fax1-FAX_INFO.dat", FullJob(""));
  }

  // Runs the program and checks what every run must do; `pages` is how many it must spool, or
  // -1 when either outcome is sound.
  void RunAndCheck(int pages, const mctest::Runner& runner = mctest::Runner(),
                   const std::string& program = "makecover") {
    const auto before = Snapshot(root_.path());
    const mctest::ProgramResult r = RunBounded(program, {kTail}, runner);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out + r.err, "");
    ExpectGuardFree();
    const std::vector<fs::path> spooled = mctest::FilesEndingWith(root_ / "Temp", ".tmp1");
    if (pages >= 0) {
      EXPECT_EQ(spooled.size(), static_cast<std::size_t>(pages));
    }
    for (const fs::path& page : spooled) EXPECT_TRUE(mctest::WholeRecordsPage(page)) << page;
    EXPECT_TRUE(mctest::FilesEndingWith(root_ / "Temp", ".part").empty());
    EXPECT_EQ(Snapshot(root_.path()), before) << "a file not the program's own changed";
  }

  void ExpectGuardFree() {
    const std::string doing = mctest::QueryValue("DoingCP");
    EXPECT_TRUE(doing == "00" || doing.empty()) << doing;
    const std::string name = mctest::QueryValue("CurrentCoverPageFilesName");
    EXPECT_TRUE(name == kZeroName || name.empty()) << name;
  }

  mctest::TempRoot root_;
};

// Killed while it spools a job of many pages: the pages already under their names are whole,
// the hive stays sound, and the next run takes the guard over and prints.
TEST_F(FaultTest, ARunKilledInTheMiddleOfAJobLeavesNoHalfPageAndTheNextRunPrints) {
  for (const std::size_t pages_before_kill : {0u, 1u, 7u}) {
    SCOPED_TRACE("killed after " + std::to_string(pages_before_kill) + " pages");
    fs::remove_all(root_ / "Temp");
    mctest::WriteBytes(root_ / "AppData" / "Fax1-FAX_INFO.dat", FullJob("", 2000, true));
    mctest::RunningProgram run("makecover", {kTail});
    ASSERT_TRUE(run.started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline &&
           mctest::FilesEndingWith(root_ / "Temp", ".tmp").size() <= pages_before_kill) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(run.Kill().term_signal, SIGKILL) << "the run ended before it was killed";
    for (const fs::path& page : mctest::FilesEndingWith(root_ / "Temp", ".tmp1")) {
      EXPECT_TRUE(mctest::WholeRecordsPage(page)) << page;
    }
    EXPECT_EQ(mctest::QueryValue("DoingCP"), "01");
    EXPECT_EQ(mctest::RunProgram("makecover-reg", {"check"}).out, "ok\n");

    fs::remove_all(root_ / "Temp");
    mctest::WriteBytes(root_ / "AppData" / "Fax1-FAX_INFO.dat", FullJob(""));
    RunAndCheck(1);
    EXPECT_EQ(mctest::RunProgram("makecover-reg", {"check"}).out, "ok\n");
  }
}

TEST_F(FaultTest, AReadOnlyRootIsLeftAsItWas) {
  struct Case {
    const char* what;
    bool hive;  // a hive made beforehand
  };
  for (const Case c : {Case{"without a hive", false}, Case{"with a hive", true}}) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    mctest::AddPrinter(root.path(), "Fax1", "records");
    mctest::WriteBytes(root / "AppData" / "Fax1-FAX_INFO.dat", FullJob(""));
    if (c.hive) {
      ASSERT_TRUE(mctest::SetBinaryValue("DoingCP", "00"));
    }
    const mctest::Runner runner = mctest::Runner::Unprivileged();
    runner.Own(root.path());
    for (const auto& e : fs::recursive_directory_iterator(root.path())) {
      if (e.is_directory())
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::remove);
    }
    fs::permissions(root.path(), fs::perms::owner_write, fs::perm_options::remove);
    const auto before = Snapshot(root.path());
    const mctest::ProgramResult r = RunBounded("makecover", {kTail}, runner);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(Snapshot(root.path()), before);
    EXPECT_FALSE(fs::exists(root / "Temp"));
    fs::permissions(root.path(), fs::perms::owner_write, fs::perm_options::add);
    if (c.hive) {
      EXPECT_EQ(mctest::QueryValue("DoingCP"), "00");
    }
  }
}

TEST_F(FaultTest, ATemporaryFolderThatIsMissingOrFullGetsNoPage) {
  // Temp a plain file: the folder cannot be made.
  std::ofstream(root_ / "Temp") << "not a folder";
  RunAndCheck(0);
  fs::remove(root_ / "Temp");

  // TMPDIR names a folder that does not exist: nothing makes it.
  const std::string missing = (root_ / "gone").string() + "/";
  mctest::RunOptions options;
  options.timeout = std::chrono::seconds(mctest::kLongestRunSeconds);
  options.environment = {"TMPDIR=" + missing};
  const mctest::ProgramResult r = mctest::RunProgram("makecover", {kTail}, options);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_FALSE(fs::exists(missing));
  ExpectGuardFree();

  // A full file system (a tmpfs of 64 KiB filled up) where the pages go.
  const fs::path full = root_ / "full";
  fs::create_directory(full);
  if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here (not root?): the full-folder case is not run";
  }
  {
    std::ofstream filler(full / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) {
    }
  }
  options.environment = {"TMPDIR=" + full.string() + "/"};
  const mctest::ProgramResult on_full = mctest::RunProgram("makecover", {kTail}, options);
  EXPECT_EQ(on_full.exit_code, 0);
  EXPECT_EQ(on_full.out + on_full.err, "");
  EXPECT_TRUE(mctest::FilesEndingWith(full, ".tmp1").empty());
  EXPECT_TRUE(mctest::FilesEndingWith(full, ".part").empty());
  ExpectGuardFree();
  ::umount(full.c_str());
}

// A spooled page as decoded: its format, its size in pixels and its resolution.
struct PageShape {
  std::string format;  // "records", "tiff" with its compression, "png" with its colour type
  long width = 0, height = 0, dpi_x = 0, dpi_y = 0;
  bool operator==(const PageShape&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PageShape& shape) {
  return out << shape.format << " " << shape.width << " x " << shape.height << " at " << shape.dpi_x
             << " x " << shape.dpi_y << " dpi";
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// A PNG page from its header (IHDR) and its physical pixel size (pHYs, pixels per metre).
PageShape PngShape(const std::string& bytes) {
  PageShape shape;
  shape.width = BigEndian32(bytes, 16);
  shape.height = BigEndian32(bytes, 20);
  const int colour_type = bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
  shape.format = colour_type == 2 ? "png rgb" : colour_type == 0 ? "png grey" : "png other";
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t length = BigEndian32(bytes, at);
    if (bytes.compare(at + 4, 4, "pHYs") == 0) {
      shape.dpi_x = std::lround(BigEndian32(bytes, at + 8) * 0.0254);
      shape.dpi_y = std::lround(BigEndian32(bytes, at + 12) * 0.0254);
      break;
    }
    at += 12 + static_cast<std::size_t>(length);
  }
  return shape;
}

PageShape ShapeOf(const fs::path& page) {
  const std::string bytes = mctest::ReadWholeFile(page);
  if (bytes.rfind("\x89PNG", 0) == 0) return PngShape(bytes);
  if (bytes.rfind("II*", 0) == 0 || bytes.rfind("MM", 0) == 0) {
    const std::vector<mctest::TiffPage> tiff = mctest::ReadTiff(page);
    if (tiff.size() != 1) return {"tiff of " + std::to_string(tiff.size()) + " pages"};
    const mctest::TiffPage& p = tiff[0];
    return {p.decodes ? "tiff " + std::to_string(p.compression) : "tiff that does not decode",
            p.width, p.height, std::lround(p.x_res), std::lround(p.y_res)};
  }
  if (!mctest::WholeRecordsPage(page)) return {"neither records nor an image"};
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (record.value("op", "") != "StartPage") continue;
    return {"records", record.value("width", 0L), record.value("height", 0L),
            record.value("dpiX", 0L), record.value("dpiY", 0L)};
  }
  return {"records without a page"};
}

// Odd values in the printer's section: each run prints the page these settings make, with the
// job's A4 paper and with a job that leaves the paper to the printer (its paper 0 x 0). The job's
// 200 dpi decides the resolution; the printer's paper counts only where the driver takes it.
TEST_F(FaultTest, OddPrinterSettingsPrintThePagesTheyMake) {
  const PageShape a4{"records", 1653, 2338, 200, 200};
  const std::string g4 = "tiff " + std::to_string(COMPRESSION_CCITTFAX4);
  struct Case {
    const char* format;                                 // the section's first Format line
    const char* lines;                                  // what follows it
    std::optional<PageShape> job_paper, printer_paper;  // none: no page
  };
  const Case cases[] = {
      // Dimensions the driver does not take (below 10 mm, above 600 mm, not numbers): A4 stays.
      {"records", "PaperWidth=-1\nPaperLength=-1\n", a4, a4},
      {"records", "PaperWidth=99999999999999999999\nPaperLength=32767\n", a4, a4},
      {"records", "PaperSize=-7\nPaperWidth=0\nPaperLength=0\n", a4, a4},
      {"records", "PaperSize=5\nPaperWidth=32767\n", a4,
       PageShape{"records", 1700, 2800, 200, 200}},
      // A width of 12 is too narrow; 0x100 is 256 tenths of a millimetre, a usable length.
      {"records", "PaperWidth= 12abc\nPaperLength=0x100\n", a4,
       PageShape{"records", 1653, 201, 200, 200}},
      {"records", "PaperSize=1\n", a4, PageShape{"records", 1700, 2200, 200, 200}},
      {"records", "PaperSize=256\nPaperWidth=1000\nPaperLength=1500\n", a4,
       PageShape{"records", 787, 1181, 200, 200}},
      // Resolutions, orientation and colour: the job's own decide.
      {"records", "YResolution=-200\n", a4, a4},
      {"records", "YResolution=65536\nPaperWidth=32767\nPaperLength=32767\n", a4, a4},
      {"records", "YResolution=1\n", a4, a4},
      {"records", "Orientation=3\nColor=2\n", a4, a4},
      // The format: by name in any case, tiff-g4 when empty, the first of two, the first of two
      // sections of one name; no page for a format there is no writer for.
      {"PNG", "Color=1\n", PageShape{"png rgb", 1653, 2338, 200, 200},
       PageShape{"png rgb", 1653, 2338, 200, 200}},
      {"", "", PageShape{g4, 1653, 2338, 200, 200}, PageShape{g4, 1653, 2338, 200, 200}},
      {"records", "Format=tiff-g4\n", a4, a4},
      {"records", "Driver\n=\n[Fax1]\nFormat=png\n", a4, a4},
      {"bogus", "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    for (const bool from_printer : {false, true}) {
      SCOPED_TRACE(std::string("Format=") + c.format + "\n" + c.lines +
                   (from_printer ? "(the printer's paper)" : "(the job's paper)"));
      fs::remove(root_ / "printers.ini");
      fs::remove_all(root_ / "Temp");
      mctest::AddPrinter(root_.path(), "Fax1", c.format, c.lines);
      mctest::Job job;
      if (from_printer) job.paper_width = job.paper_length = job.paper_size = 0;
      mctest::WriteBytes(root_ / "AppData" / "Fax1-FAX_INFO.dat", job.Bytes());
      const std::optional<PageShape>& expected = from_printer ? c.printer_paper : c.job_paper;
      const mctest::ProgramResult r = RunBounded("makecover", {kTail});
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.out + r.err, "");
      ExpectGuardFree();
      EXPECT_TRUE(mctest::FilesEndingWith(root_ / "Temp", ".part").empty());
      const std::vector<fs::path> pages = mctest::FilesEndingWith(root_ / "Temp", ".tmp1");
      ASSERT_EQ(pages.size(), expected ? 1u : 0u);
      if (expected) {
        EXPECT_EQ(ShapeOf(pages[0]), *expected);
      }
    }
  }
}

TEST_F(FaultTest, AHostileLogoLeavesThePageWithoutIt) {
  const fs::path logo = root_ / "logo.bmp";
  struct Case {
    const char* what;
    std::function<void()> make;
    bool drawn = false;
  };
  const Case cases[] = {
      {"65535 x 65535 pixels in a few bytes",
       [&] { mctest::WriteBytes(logo, Bmp(70, 54, 40, 65535, 65535, 24, 16)); }},
      {"-65535 rows (top-down)",
       [&] { mctest::WriteBytes(logo, Bmp(70, 54, 40, 65535, -65535, 1, 16)); }},
      {"pixels past the end", [&] { mctest::WriteBytes(logo, Bmp(70, 4000, 40, 4, 4, 24, 16)); }},
      {"pixels before the header",
       [&] { mctest::WriteBytes(logo, Bmp(118, 2, 40, 4, 4, 24, 64)); }},
      {"a header larger than the file",
       [&] { mctest::WriteBytes(logo, Bmp(118, 54, 0xFFFFFFF0u, 4, 4, 24, 64)); }},
      // The file header's size is not looked at (nor is it by Windows): the logo is drawn.
      {"a file size field of 4 GiB",
       [&] { mctest::WriteBytes(logo, Bmp(0xFFFFFFFFu, 54, 40, 4, 4, 24, 64)); }, true},
      {"cut inside the header",
       [&] {
         auto b = Bmp(118, 54, 40, 4, 4, 24, 64);
         b.resize(30);
         mctest::WriteBytes(logo, b);
       }},
      {"a folder", [&] { fs::create_directory(logo); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(logo.c_str(), 0600), 0); }},
      {"a sparse 4 GiB file", [&] { MakeSparse(logo, 0xFFFFFFFFLL); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "Temp");
    fs::remove_all(logo);
    c.make();
    mctest::WriteBytes(root_ / "AppData" / "Fax1-FAX_INFO.dat", FullJob(logo.string()));
    RunAndCheck(1);
    for (const fs::path& page : mctest::FilesEndingWith(root_ / "Temp", ".tmp1")) {
      EXPECT_EQ(mctest::ReadWholeFile(page).find("StretchBlt") != std::string::npos, c.drawn);
    }
  }
}

// A logo of 4096 x 4096 pixels in 1080 bytes: an RLE8 stream that ends at once (every pixel
// palette index 0). Kept as one palette index a pixel (16 MiB), it is drawn within 60 MB of
// address space; under smaller limits the logo may be left out, and no limit ends the run
// otherwise than cleanly.
TEST_F(FaultTest, ASparseRleLogoIsDrawnWithinAModestMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not run under an address-space limit";
#endif
  const fs::path logo = root_ / "logo.bmp";
  std::vector<std::uint8_t> bmp = Bmp(1080, 1078, 40, 4096, 4096, 8, 1024 + 2);
  bmp[30] = 1;     // BI_RLE8
  bmp[34] = 2;     // the stream's size
  bmp.back() = 1;  // 00 01: end of bitmap
  ASSERT_EQ(bmp.size(), 1080u);
  mctest::WriteBytes(logo, bmp);
  mctest::WriteBytes(root_ / "AppData" / "Fax1-FAX_INFO.dat", FullJob(logo.string()));
  RunAndCheck(1);  // unlimited, and the font answers remembered
  for (const rlim_t megabytes : {24, 28, 32, 36, 40, 48, 60}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    fs::remove_all(root_ / "Temp");
    mctest::RunOptions options;
    options.address_space_limit = megabytes * 1000 * 1000;
    const mctest::ProgramResult r = mctest::RunProgram("makecover", {kTail}, options);
    if (r.err.find("error while loading shared libraries") != std::string::npos) continue;
    EXPECT_EQ(r.exit_code, 0) << "signal " << r.term_signal;
    EXPECT_EQ(r.out + r.err, "");
    ExpectGuardFree();
    EXPECT_TRUE(mctest::FilesEndingWith(root_ / "Temp", ".part").empty());
    const std::vector<fs::path> pages = mctest::FilesEndingWith(root_ / "Temp", ".tmp1");
    for (const fs::path& page : pages) EXPECT_TRUE(mctest::WholeRecordsPage(page)) << page;
    if (megabytes == 60) {
      ASSERT_EQ(pages.size(), 1u);
      EXPECT_NE(mctest::ReadWholeFile(pages[0]).find("StretchBlt"), std::string::npos);
    }
  }
}

// The program with its template and label libraries in a folder of the root, where a case can
// spoil them.
TEST_F(FaultTest, AHostileTemplateOrLabelLibraryStillPrintsAPage) {
  const fs::path folder = root_ / "program";
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const auto cut = [&folder](const char* name, std::uintmax_t size) {
    return [&folder, name, size] { fs::resize_file(folder / name, size); };
  };
  std::mt19937 random(7);
  std::string garbage(65536, '\0');
  for (char& ch : garbage) ch = static_cast<char>(random());
  const Case cases[] = {
      {"template a folder",
       [&] {
         fs::remove(folder / "makecover.INI");
         fs::create_directory(folder / "makecover.INI");
       }},
      {"template of 4 GiB", [&] { MakeSparse(folder / "makecover.INI", 0xFFFFFFFFLL); }},
      {"template of 1 MiB + 1", cut("makecover.INI", (1u << 20) + 1)},
      {"template of binary garbage",
       [&] { mctest::WriteBytes(folder / "makecover.INI", Bytes(garbage)); }},
      {"template a FIFO",
       [&] {
         fs::remove(folder / "makecover.INI");
         ASSERT_EQ(::mkfifo((folder / "makecover.INI").c_str(), 0600), 0);
       }},
      {"label library empty", cut("QEVAREC.DLL", 0)},
      {"label library cut to its DOS header", cut("QEVAREC.DLL", 64)},
      {"label library cut to 512 bytes", cut("QEVAREC.DLL", 512)},
      {"label library cut in half",
       [&] { fs::resize_file(folder / "QEVAREC.DLL", fs::file_size(folder / "QEVAREC.DLL") / 2); }},
      {"label library of binary garbage",
       [&] { mctest::WriteBytes(folder / "QEVAREC.DLL", Bytes("MZ" + garbage)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "Temp");
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"makecover", "makecover.INI", "QEVAREC.DLL", "QEVBREC.DLL"}) {
      fs::copy_file(mctest::BinDir() / name, folder / name);
    }
    c.spoil();
    RunAndCheck(1, mctest::Runner(), (folder / "makecover").string());
  }
}

// A writer changes the size of every input file in place, over and over, while runs read them.
TEST_F(FaultTest, FilesThatChangeSizeWhileTheyAreReadDoNoHarm) {
  const fs::path logo = root_ / "logo.bmp";
  const std::vector<std::uint8_t> bmp = Bmp(54 + 64 * 64 * 3, 54, 40, 64, 64, 24, 64 * 64 * 3);
  const std::vector<std::uint8_t> job = FullJob(logo.string(), 2);
  const std::vector<std::uint8_t> receivers(2 * mc::kPartyRecordSize, 'r');
  const std::string templ = mctest::ReadWholeFile(mctest::BinDir() / "makecover.INI");
  // Format first: every cut of the file the writer makes (down to half) still names the records
  // format, so each page is checked as records (a cut before it would make a TIFF printer of it).
  std::ofstream(root_ / "printers.ini")
      << "[Fax1]\nFormat=records\nDriver=VZ 5220DX (FAX) Driver\n";
  struct Changing {
    fs::path path;
    std::vector<std::uint8_t> whole;
  };
  const Changing files[] = {
      {root_ / "AppData" / "Fax1-FAX_INFO.dat", job},
      {root_ / "AppData" / "Fax1-ReceiverInfo.dat", receivers},
      {logo, bmp},
      {root_ / "printers.ini", Bytes(mctest::ReadWholeFile(root_ / "printers.ini"))},
  };
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    std::size_t round = 0;
    while (!stop) {
      for (const Changing& f : files) {
        const int fd = ::open(f.path.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) continue;
        const std::size_t size = (round % 3 == 0)   ? f.whole.size() / 2
                                 : (round % 3 == 1) ? f.whole.size()
                                                    : f.whole.size() * 2;
        std::vector<std::uint8_t> bytes = f.whole;
        bytes.resize(size, 0x5A);
        (void)::ftruncate(fd, static_cast<off_t>(size));
        (void)!::pwrite(fd, bytes.data(), bytes.size(), 0);
        ::close(fd);
      }
      ++round;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int run = 0; run < 12; ++run) {
    const mctest::ProgramResult r = RunBounded("makecover", {kTail});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out + r.err, "");
    ExpectGuardFree();
  }
  stop = true;
  writer.join();
  for (const fs::path& page : mctest::FilesEndingWith(root_ / "Temp", ".tmp1")) {
    EXPECT_TRUE(mctest::WholeRecordsPage(page)) << page;
  }
  EXPECT_EQ(mctest::RunProgram("makecover-reg", {"check"}).out, "ok\n");
}

}  // namespace
