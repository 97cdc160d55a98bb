// The pages of the built program, pixel for pixel: a set of jobs (every style, every resolution,
// logos, landscape, every page format) whose decoded pages must have the digests stored in
// page_digests.txt. A change that is meant only to make pages faster, or to touch no page at
// all, shows here the moment it moves one pixel.
//
// A page is digested as decoded, not as the bytes of its file: a TIFF page as libtiff reads its
// rows, a PNG page as libpng gives its pixels in RGB, a pdf or ps page as Ghostscript
// rasterises it in black and white at a fixed resolution. The clock stands still, the printer,
// the locale and the paper are given and the home folder is the root's, so nothing of the
// machine but its installed fonts (and for pdf and ps, Ghostscript) goes into a page;
// page_digests.txt says which.
//
// MAKECOVER_WRITE_PAGE_DIGESTS=1 writes the digests this build makes into page_digests.txt
// instead of comparing them (its header is kept).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/full_job.h"
#include "tests/support/job_file.h"
#include "tests/support/run_program.h"
#include "tests/support/sha256.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"
#include "tests/support/tiff_pages.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDigestFile = MAKECOVER_PAGE_DIGESTS;
constexpr int kRasterDpi = 100;  // Ghostscript's resolution for pdf and ps pages

struct Case {
  const char* name;
  const char* format;
  int style;
  int resolution;
  const char* paper = "A4";
  const char* orientation = "portrait";
  bool logo = false;
  bool per_receiver = false;
  bool colour = false;  // the printer offers colour (png)
};

const Case kCases[] = {
    {"tiff-g4-style1", "tiff-g4", 1, 200},
    {"tiff-g4-style2", "tiff-g4", 2, 200},
    {"tiff-g4-style3", "tiff-g4", 3, 200},
    {"tiff-g4-style4", "tiff-g4", 4, 200},
    {"tiff-g4-style5", "tiff-g4", 5, 200},
    {"tiff-g4-style6", "tiff-g4", 6, 200},
    {"tiff-g4-style7", "tiff-g4", 7, 200},
    {"tiff-g4-style8", "tiff-g4", 8, 200},
    {"tiff-g4-style9", "tiff-g4", 9, 200},
    {"tiff-g4-98", "tiff-g4", 2, 98},
    {"tiff-g4-196", "tiff-g4", 3, 196},
    {"tiff-g4-392", "tiff-g4", 4, 392},
    {"tiff-g4-logo", "tiff-g4", 1, 200, "A4", "portrait", true},
    {"tiff-g4-logo-392-letter", "tiff-g4", 7, 392, "Letter", "portrait", true},
    {"tiff-g4-landscape-letter", "tiff-g4", 3, 200, "Letter", "landscape"},
    {"tiff-g4-per-receiver", "tiff-g4", 6, 196, "A4", "portrait", false, true},
    {"tiff-g3-200", "tiff-g3", 5, 200},
    {"tiff-g3-98", "tiff-g3", 6, 98},
    {"tiff-g3-392-legal", "tiff-g3", 8, 392, "Legal"},
    {"tiff-g3-logo-landscape", "tiff-g3", 9, 196, "A4", "landscape", true},
    {"png-style7", "png", 7, 200},
    {"png-logo-98", "png", 2, 98, "A4", "portrait", true},
    {"png-colour-logo", "png", 1, 196, "A4", "portrait", true, false, true},
    {"png-landscape-392", "png", 4, 392, "A4", "landscape"},
    {"pdf-style1", "pdf", 1, 200},
    {"pdf-logo-landscape-letter", "pdf", 9, 196, "Letter", "landscape", true},
    {"pdf-98", "pdf", 5, 98},
    {"ps-style2", "ps", 2, 200},
    {"ps-logo-392", "ps", 3, 392, "A4", "portrait", true},
    {"ps-landscape-98", "ps", 8, 98, "A4", "landscape"},
};

// The environment of every program a case runs: the clock, the zone and the C locale fixed, the
// home folder the root's own (no user fonts or font configuration), fontconfig's variables gone.
std::vector<std::string> Environment(const mctest::TempRoot& root) {
  return {mctest::kFixedTime,
          "TZ=UTC",
          "LANG=C",
          "LC_ALL=C",
          "HOME=" + (root / "home").string(),
          "FONTCONFIG_FILE",
          "FONTCONFIG_PATH",
          "FONTCONFIG_SYSROOT",
          "XDG_CACHE_HOME",
          "XDG_CONFIG_HOME",
          "XDG_DATA_HOME",
          "XDG_DATA_DIRS",
          "FC_LANG",
          "LANGUAGE",
          "LC_CTYPE",
          "LC_MESSAGES"};
}

// Prints the case's job in a fresh root; its page files (CP_XXXX.tmp1).
std::vector<fs::path> PrintCase(const mctest::TempRoot& root, const Case& c) {
  mctest::AddPrinter(root.path(), "Fax1", c.format, c.colour ? "Color=1\n" : "");
  fs::create_directories(root / "home");
  std::ofstream(root / "system.ini") << "[System]\nCodePage=1252\nLocale=en-US\n";
  std::vector<std::string> args = {"write",
                                   "--printer",
                                   "Fax1",
                                   "--paper",
                                   c.paper,
                                   "--orientation",
                                   c.orientation,
                                   "--resolution",
                                   std::to_string(c.resolution),
                                   "--style",
                                   std::to_string(c.style)};
  if (c.logo) {
    mctest::WriteBytes(root / "logo.bmp", mctest::LogoBmp());
    args.insert(args.end(), {"--logo", (root / "logo.bmp").string(), "--logo-scale", "60",
                             "--logo-x", "100", "--logo-y", "0"});
  }
  if (c.per_receiver) args.push_back("--page-per-receiver");
  const std::vector<std::string> sender = mctest::SenderAndCommentArgs();
  args.insert(args.end(), sender.begin(), sender.end());
  args.insert(args.end(), {"--receiver", "Charles Babbage=+44 20 7946 0001", "--receiver",
                           "Mary Somerville=+44 20 7946 0002", "--receiver",
                           "Augustus De Morgan=+44 20 7946 0003"});
  mctest::RunOptions options;
  options.environment = Environment(root);
  const mctest::ProgramResult job = mctest::RunProgram("makecover-job", args, options);
  EXPECT_EQ(job.exit_code, 0) << job.err;
  const mctest::ProgramResult run =
      mctest::RunProgram("makecover", {"Fax1!VZ 5220DX (FAX) Driver"}, options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out + run.err, "");
  return mctest::FilesEndingWith(root / "Temp", ".tmp1");
}

// The digest of a file's decoded pages; "" when it does not decode.
std::string TiffDigest(const fs::path& file) {
  const std::vector<mctest::TiffPage> pages = mctest::ReadTiff(file);
  if (pages.empty()) return "";
  mctest::Sha256 sha;
  for (const mctest::TiffPage& p : pages) {
    if (!p.decodes) return "";
    sha.Add("tiff " + std::to_string(p.width) + "x" + std::to_string(p.height) + "\n");
    for (const auto& row : p.rows) sha.Add(row.data(), row.size());
  }
  return sha.Hex();
}

std::string PngDigest(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return "";
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return "";
  }
  mctest::Sha256 sha;
  sha.Add("png " + std::to_string(image.width) + "x" + std::to_string(image.height) + "\n");
  sha.Add(pixels.data(), pixels.size());
  return sha.Hex();
}

// A pdf or ps page as Ghostscript rasterises it (a PBM file).
std::string RasterDigest(const mctest::TempRoot& root, const fs::path& file) {
  const fs::path pbm = file.string() + ".pbm";
  mctest::RunOptions options;
  options.environment = Environment(root);
  const mctest::ProgramResult r = mctest::RunProgram(
      "/usr/bin/gs",
      {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pbmraw",
       "-r" + std::to_string(kRasterDpi), "-sOutputFile=" + pbm.string(), file.string()},
      options);
  if (r.exit_code != 0) return "";
  const std::string raster = mctest::ReadWholeFile(pbm);
  return raster.rfind("P4", 0) == 0 ? mctest::Sha256Hex(raster) : "";
}

std::string PageDigest(const mctest::TempRoot& root, const Case& c, const fs::path& file) {
  const std::string format = c.format;
  if (format == "png") return PngDigest(file);
  if (format == "pdf" || format == "ps") return RasterDigest(root, file);
  return TiffDigest(file);
}

// The stored digests by case name, and the file's header (its comment lines).
std::map<std::string, std::string> ReadDigests(std::string* header) {
  std::map<std::string, std::string> digests;
  std::istringstream lines(mctest::ReadWholeFile(kDigestFile));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') {
      *header += line + "\n";
      continue;
    }
    std::istringstream fields(line);
    std::string name, digest;
    fields >> name >> digest;
    digests[name] = digest;
  }
  return digests;
}

TEST(PageIdentityE2e, TheDigestsAreSha256) {
  EXPECT_EQ(mctest::Sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(mctest::Sha256Hex(std::string(1000, 'a')),
            "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(PageIdentityE2e, EveryPageDecodesToItsStoredDigest) {
  ASSERT_TRUE(fs::exists("/usr/bin/gs")) << "Ghostscript (gs) rasterises the pdf and ps pages";
  std::string header;
  const std::map<std::string, std::string> stored = ReadDigests(&header);
  const bool write = std::getenv("MAKECOVER_WRITE_PAGE_DIGESTS") != nullptr;
  std::string made;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const mctest::TempRoot root;
    const std::vector<fs::path> files = PrintCase(root, c);
    ASSERT_EQ(files.size(), c.per_receiver ? 3u : 1u);
    // Pages of one job in the order of their digests: their file names are random.
    std::vector<std::string> page_digests;
    for (const fs::path& file : files) {
      page_digests.push_back(PageDigest(root, c, file));
      ASSERT_FALSE(page_digests.back().empty()) << file << " does not decode";
    }
    std::sort(page_digests.begin(), page_digests.end());
    std::string digest = page_digests[0];
    if (page_digests.size() > 1) {
      std::string all;
      for (const std::string& d : page_digests) all += d + "\n";
      digest = mctest::Sha256Hex(all);
    }
    made += std::string(c.name) + " " + digest + "\n";
    if (write) continue;
    const auto it = stored.find(c.name);
    ASSERT_NE(it, stored.end()) << "no digest stored in " << kDigestFile;
    EXPECT_EQ(digest, it->second) << "the page moved a pixel";
  }
  if (write) {
    std::ofstream(kDigestFile) << header << made;
    GTEST_SKIP() << "wrote " << kDigestFile;
  }
  EXPECT_EQ(stored.size(), std::size(kCases)) << "digests of cases that are gone";
}

}  // namespace
