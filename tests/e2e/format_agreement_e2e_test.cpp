// Every page format shows the page that was drawn. One job (a logo, a comment, the sender, three
// receivers, a boxed title) is printed in every format; the records format says where each text
// line, rule, box and the logo were drawn. The pages are read back as ink: png, tiff-g4 and
// tiff-g3 as they are (the Class F page mapped back through its layout), pdf and ps rasterised
// by Ghostscript at the page's resolution. Around each drawn element, the box of the ink agrees
// with the png page's within 2 pixels, and the logo's ink pixels within 2 %.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/faxdrv/class_f_layout.h"
#include "tests/e2e/full_job.h"
#include "tests/support/job_file.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"
#include "tests/support/tiff_pages.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 200;
constexpr int kEdgeTolerance = 2;           // pixels
constexpr double kLogoInkTolerance = 0.02;  // of the png page's logo ink

// A bilevel page: true where there is ink.
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<bool> pixels;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// A box of pixels [x0, x1) x [y0, y1).
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Ink ReadPng(const fs::path& path) {
  Ink ink;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return ink;
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr) == 0) return ink;
  ink.width = static_cast<int>(image.width);
  ink.height = static_cast<int>(image.height);
  for (png_byte g : grey) ink.pixels.push_back(g < 128);
  return ink;
}

Ink ReadTiffInk(const fs::path& path) {
  Ink ink;
  const std::vector<mctest::TiffPage> pages = mctest::ReadTiff(path);
  if (pages.empty() || !pages[0].decodes) return ink;
  const mctest::TiffPage& page = pages[0];
  for (const std::vector<unsigned char>& row : page.rows) {
    for (std::uint32_t x = 0; x < page.width; ++x) {
      ink.pixels.push_back(((row[x / 8] >> (7 - x % 8)) & 1) != 0);  // min-is-white
    }
  }
  ink.width = static_cast<int>(page.width);
  ink.height = static_cast<int>(page.height);
  return ink;
}

// A pdf or ps page rasterised by Ghostscript in black and white at the page's resolution.
Ink Rasterise(const fs::path& page) {
  const fs::path png = page.string() + ".gs.png";
  const mctest::ProgramResult r = mctest::RunProgram(
      "/usr/bin/gs", {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pngmono",
                      "-r" + std::to_string(kDpi), "-sOutputFile=" + png.string(), page.string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return ReadPng(png);
}

// Where a page puts a drawn pixel: the same place, or for tiff-g3 its place on the fax raster.
struct Placement {
  double scale_x = 1, scale_y = 1, offset_x = 0;
  Box Map(const Box& b) const {
    return {b.x0 * scale_x + offset_x, b.y0 * scale_y, b.x1 * scale_x + offset_x, b.y1 * scale_y};
  }
};

std::optional<Box> InkBox(const Ink& ink, const Box& region) {
  std::optional<Box> found;
  const int x0 = static_cast<int>(std::floor(region.x0)),
            x1 = static_cast<int>(std::ceil(region.x1));
  const int y0 = static_cast<int>(std::floor(region.y0)),
            y1 = static_cast<int>(std::ceil(region.y1));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!ink.at(x, y)) continue;
      if (!found) found = Box{double(x), double(y), double(x + 1), double(y + 1)};
      found->x0 = std::min<double>(found->x0, x);
      found->y0 = std::min<double>(found->y0, y);
      found->x1 = std::max<double>(found->x1, x + 1);
      found->y1 = std::max<double>(found->y1, y + 1);
    }
  }
  return found;
}

long InkCount(const Ink& ink, const Box& region) {
  long count = 0;
  for (int y = static_cast<int>(region.y0); y < static_cast<int>(region.y1); ++y) {
    for (int x = static_cast<int>(region.x0); x < static_cast<int>(region.x1); ++x) {
      count += ink.at(x, y) ? 1 : 0;
    }
  }
  return count;
}

// One drawn element and the box it was drawn in (device pixels of the drawn page).
struct Element {
  std::string kind;  // text, rule, title box, logo
  std::string name;
  Box box;
  bool logo = false;
};

Box Grown(const Box& b, double by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

std::vector<Element> ElementsOf(const fs::path& records) {
  std::vector<Element> elements;
  std::istringstream lines(mctest::ReadWholeFile(records));
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
    if (!r.is_object()) continue;
    const std::string op = r.value("op", "");
    if (op == "TextOut" && r.value("cx", 0) > 0) {
      const double cx = r["cx"], x = r["x"], y = r["y"];
      const int align = r.value("align", 0) & 6;  // TA_CENTER 6, TA_RIGHT 2
      const double left = align == 6 ? x - cx / 2 : align == 2 ? x - cx : x;
      elements.push_back({"text",
                          "text \"" + r.value("text", "") + "\"",
                          {left, y, left + cx, y + r.value("cy", 0)}});
    } else if (op == "Line") {
      const double half = r.value("penWidth", 1) / 2.0;
      const double x1 = r["x1"], x2 = r["x2"], y1 = r["y1"], y2 = r["y2"];
      elements.push_back(
          {"rule", "rule at y " + std::to_string(r.value("y1", 0)),
           Grown({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, half)});
    } else if (op == "Rectangle") {
      elements.push_back(
          {"title box", "title box", {r["left"], r["top"], r["right"], r["bottom"]}});
    } else if (op == "StretchBlt") {
      const double x = r["x"], y = r["y"];
      elements.push_back({"logo", "logo", {x, y, x + r.value("w", 0), y + r.value("h", 0)}, true});
    }
  }
  return elements;
}

class FormatAgreementE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    const mctest::ProgramResult job = WriteFullJob(root_, kDpi);
    ASSERT_EQ(job.exit_code, 0) << job.err;
  }

  // Prints the job on a printer of `format`; the page file.
  fs::path Print(const std::string& format) {
    fs::remove(root_ / "printers.ini");
    fs::remove_all(root_ / "Temp");
    mctest::AddPrinter(root_.path(), "Fax1", format);
    mctest::RunOptions options;
    options.environment = {mctest::kFixedTime};
    const mctest::ProgramResult r =
        mctest::RunProgram("makecover", {"Fax1!VZ 5220DX (FAX) Driver"}, options);
    EXPECT_EQ(r.exit_code, 0);
    const std::vector<fs::path> pages = mctest::FilesEndingWith(root_ / "Temp", ".tmp1");
    EXPECT_EQ(pages.size(), 1u) << format;
    if (pages.size() != 1) return {};
    const fs::path kept = root_ / ("page." + format);
    fs::rename(pages[0], kept);
    return kept;
  }

  mctest::TempRoot root_;
};

TEST_F(FormatAgreementE2e, EveryFormatShowsTheInkOfThePngPage) {
  if (!fs::exists("/usr/bin/gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const std::vector<Element> elements = ElementsOf(Print("records"));
  const Ink png = ReadPng(Print("png"));
  ASSERT_GT(png.width, 0);
  // What the job holds: a logo, a title box, rules, the title, comment, date, sender and receivers.
  ASSERT_EQ(
      std::count_if(elements.begin(), elements.end(), [](const Element& e) { return e.logo; }), 1);
  ASSERT_GE(elements.size(), 20u);

  plat::posix::PageGeometry geometry;
  geometry.width = png.width;
  geometry.height = png.height;
  geometry.dpi_x = geometry.dpi_y = kDpi;
  const plat::posix::ClassFLayout class_f = plat::posix::LayOutClassF(geometry);
  struct Format {
    const char* name;
    Ink ink;
    Placement placement;
  };
  const Format formats[] = {
      {"tiff-g4", ReadTiffInk(Print("tiff-g4")), {}},
      {"tiff-g3",
       ReadTiffInk(Print("tiff-g3")),
       {class_f.scale_x, class_f.scale_y, class_f.offset_x}},
      {"pdf", Rasterise(Print("pdf")), {}},
      {"ps", Rasterise(Print("ps")), {}},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    ASSERT_GT(f.ink.width, 0) << "the page cannot be read";
    std::map<std::string, double> worst;  // by kind: text, rule, title box, logo
    for (const Element& e : elements) {
      SCOPED_TRACE(e.name);
      const Box region = Grown(e.box, 2);
      const std::optional<Box> drawn = InkBox(png, region);
      const std::optional<Box> shown = InkBox(f.ink, f.placement.Map(region));
      EXPECT_EQ(drawn.has_value(), shown.has_value()) << "ink on one page only";
      if (!drawn || !shown) continue;
      const Box expected = f.placement.Map(*drawn);
      const double edges[] = {shown->x0 - expected.x0, shown->y0 - expected.y0,
                              shown->x1 - expected.x1, shown->y1 - expected.y1};
      for (const double edge : edges) {
        EXPECT_LE(std::abs(edge), kEdgeTolerance + 0.5)
            << "png ink box " << drawn->x0 << "," << drawn->y0 << " - " << drawn->x1 << ","
            << drawn->y1 << "; shown " << shown->x0 << "," << shown->y0 << " - " << shown->x1 << ","
            << shown->y1;
        worst[e.kind] = std::max(worst[e.kind], std::abs(edge));
      }
      if (e.logo) {
        const double drawn_ink = static_cast<double>(InkCount(png, e.box));
        const double expected_ink = drawn_ink * f.placement.scale_x * f.placement.scale_y;
        const double shown_ink = static_cast<double>(InkCount(f.ink, f.placement.Map(e.box)));
        EXPECT_GT(drawn_ink, 1000);
        EXPECT_LE(std::abs(shown_ink - expected_ink), kLogoInkTolerance * expected_ink)
            << "logo ink: png " << drawn_ink << ", " << f.name << " " << shown_ink;
        std::cout << f.name << ": logo ink " << shown_ink << " against " << expected_ink
                  << " expected (png " << drawn_ink << ")\n";
      }
    }
    std::cout << f.name << ": largest edge difference (px):";
    for (const auto& [kind, difference] : worst) std::cout << " " << kind << " " << difference;
    std::cout << "\n";
  }
}

}  // namespace
