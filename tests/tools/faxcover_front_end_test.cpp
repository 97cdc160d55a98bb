// makecover-faxcover's job in memory: values cut to their fields, the comment area's lines and
// their order, control characters, dates, page sizes, the labels' language, the logo's decoding
// and its place on the page.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/posix/kernel32/code_page.h"
#include "tools/makecover-faxcover/faxcover_job.h"
#include "tools/makecover-faxcover/label_language.h"
#include "tools/makecover-faxcover/logo_fit.h"
#include "tools/makecover-faxcover/logo_image.h"
#include "tools/makecover-faxcover/site_template.h"

// After the platform's header: libjpeg defines TRUE and FALSE where they are not defined.
#include <jpeglib.h>
#include <png.h>

namespace {

using mc::tools::FaxcoverJob;
using mc::tools::FaxcoverOptions;
using mc::tools::FaxcoverSettings;

const std::vector<mc::tools::HylafaxPageSize> kSizes = {
    {"ISO A4", "A4", 9, 2100, 2970},
    {"ISO A3", "A3", 8, 2970, 4200},
    {"ISO A1", "A1", 256, 5944, 8412},
    {"default", "A4", 9, 2100, 2970},
};

plat::SYSTEMTIME Time(int year, int month, int day, int hour) {
  plat::SYSTEMTIME t{};
  t.wYear = static_cast<plat::WORD>(year);
  t.wMonth = static_cast<plat::WORD>(month);
  t.wDay = static_cast<plat::WORD>(day);
  t.wHour = static_cast<plat::WORD>(hour);
  t.wMinute = 6;
  t.wSecond = 7;
  return t;
}

struct Made {
  bool ok = false;
  FaxcoverJob job;
  std::string error;
};

Made Make(const FaxcoverOptions& options, const FaxcoverSettings& settings = {},
          plat::SYSTEMTIME now = Time(2026, 3, 4, 5)) {
  Made made;
  made.ok = mc::tools::MakeFaxcoverJob(options, settings, kSizes, now, made.job, made.error);
  return made;
}

std::string Utf8(const FaxcoverJob& job, const std::string& narrow) {
  std::string utf8;
  EXPECT_TRUE(plat::posix::CodePageToUtf8(narrow, job.code_page, utf8));
  return utf8;
}

std::string Repeated(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

// A value longer than its field is cut there at a character, ends with the ellipsis, and one
// warning names its option; a value that fits is kept whole without a warning.
TEST(FaxcoverJob, ValuesLongerThanTheirFieldAreCutAtACharacterWithOneWarning) {
  struct Case {
    const char* option;
    std::optional<std::string> FaxcoverOptions::*field;
    std::string value;
    bool cut;
  };
  const std::string german = Repeated("Ä", 149);    // 149 characters, 298 bytes of UTF-8
  const std::string chinese = Repeated("山", 65);   // 65 ideographs, 130 bytes in 936
  const std::string number = Repeated("+49 ", 65);  // 260 bytes
  const Case cases[] = {
      {"-X", &FaxcoverOptions::from_company, german, true},
      {"-X", &FaxcoverOptions::from_company, chinese, true},
      {"-X", &FaxcoverOptions::from_company, Repeated("x", 129), false},
      {"-f", &FaxcoverOptions::from, Repeated("W", 300), true},
      {"-n", &FaxcoverOptions::to_fax, number, true},
      {"-M", &FaxcoverOptions::from_mail, Repeated("é", 300), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.value.substr(0, 12));
    FaxcoverOptions options;
    options.to_fax = "1";
    options.*c.field = c.value;
    const Made made = Make(options);
    ASSERT_TRUE(made.ok) << made.error;
    const std::string& narrow =
        c.field == &FaxcoverOptions::to_fax         ? made.job.receiver.entry2730
        : c.field == &FaxcoverOptions::from_company ? made.job.settings.sender.entry2728
        : c.field == &FaxcoverOptions::from         ? made.job.settings.sender.entry2726
                                                    : made.job.settings.sender.entry2731;
    const std::string shown = Utf8(made.job, narrow);
    if (!c.cut) {
      EXPECT_EQ(shown, c.value);
      EXPECT_TRUE(made.job.warnings.empty());
      continue;
    }
    ASSERT_EQ(made.job.warnings.size(), 1u);
    const std::string& warning = made.job.warnings[0];
    EXPECT_TRUE(warning.starts_with(std::string(c.option) + ": the text is cut")) << warning;
    // "... what its field holds (N)": as much as fits, less at most one character and "…".
    const std::size_t room = std::stoul(warning.substr(warning.rfind('(') + 1));
    EXPECT_LE(narrow.size(), room);
    EXPECT_GE(narrow.size() + 3, room);
    ASSERT_TRUE(shown.ends_with("…")) << shown;
    EXPECT_TRUE(c.value.starts_with(shown.substr(0, shown.size() - 3)));
  }
}

// "Regarding", the pages to follow and the "To:" line lead the comment area; the comment, its
// line ends and control characters as the page shows them; the comment field never ends inside a
// character.
TEST(FaxcoverJob, TheCommentAreaLeadsWithRegardingAndThePageCount) {
  struct Case {
    std::string comment;
    std::vector<std::string> lines;  // the comment field, then the extra lines (UTF-8)
  };
  const Case cases[] = {
      {"a\tb\r\nc\rd\ne\\nf", {"Regarding: Q1", "Pages to follow: 2", "a b", "c", "d", "e", "f"}},
      {std::string("x\x01y\x7Fz") + "\xC2\x85w", {"Regarding: Q1", "Pages to follow: 2", "xyzw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    FaxcoverOptions options;
    options.to_fax = "1";
    options.regarding = "Q1";
    options.pages = "2";
    options.comments = c.comment;
    const Made made = Make(options);
    ASSERT_TRUE(made.ok) << made.error;
    std::vector<std::string> lines = {Utf8(made.job, made.job.settings.comment)};
    for (const std::string& line : made.job.extra_lines) lines.push_back(Utf8(made.job, line));
    EXPECT_EQ(lines, c.lines);
  }
  // A comment of 300 ideographs (600 bytes in 936) without a blank: the field takes whole
  // characters, the rest follows on the next line, nothing is lost.
  FaxcoverOptions options;
  options.to_fax = "1";
  options.comments = Repeated("漢", 300);
  const Made made = Make(options);
  ASSERT_TRUE(made.ok) << made.error;
  EXPECT_EQ(made.job.code_page, plat::posix::kUtf8CodePage);
  ASSERT_EQ(made.job.extra_lines.size(), 1u);
  const std::string first = Utf8(made.job, made.job.settings.comment);
  const std::string rest = Utf8(made.job, made.job.extra_lines[0]);
  EXPECT_LE(made.job.settings.comment.size(), 528u);
  EXPECT_EQ(first + rest, Repeated("漢", 300));
}

// The labels of the lines the front end adds, in each language of the label libraries.
TEST(FaxcoverJob, TheAddedLinesAreLabelledInTheChosenLanguage) {
  const std::map<std::string, std::vector<std::string>> expected = {
      {"en", {"Regarding: R", "Pages to follow: 3"}},
      {"de", {"Betreff: R", "Folgende Seiten: 3"}},
      {"fr", {"Objet : R", "Pages suivantes : 3"}},
      {"es", {"Asunto: R", "Páginas siguientes: 3"}},
      {"ja", {"件名: R", "後続ページ数: 3"}},
  };
  for (const auto& [language, lines] : expected) {
    SCOPED_TRACE(language);
    FaxcoverOptions options;
    options.to_fax = "1";
    options.regarding = "R";
    options.pages = "3";
    FaxcoverSettings settings;
    settings.language = language;
    const Made made = Make(options, settings);
    ASSERT_TRUE(made.ok) << made.error;
    ASSERT_EQ(made.job.extra_lines.size(), 1u);
    EXPECT_EQ(Utf8(made.job, made.job.settings.comment), lines[0]);
    EXPECT_EQ(Utf8(made.job, made.job.extra_lines[0]), lines[1]);
  }
}

// The labels of the user's language go with values of any script, in the UTF-8 code page.
TEST(FaxcoverJob, TheLabelsOfTheLanguageGoWithValuesOfAnyScript) {
  struct Case {
    const char* language;
    const char* to;
    unsigned code_page;
    const char* regarding_line;
  };
  const Case cases[] = {
      {"ja", "Bob", 65001, "件名: R"},       {"ja", "Renée", 65001, "件名: R"},
      {"fr", "Renée", 65001, "Objet : R"},   {"fr", "Борис", 65001, "Objet : R"},
      {"de", "Łukasz", 65001, "Betreff: R"}, {"en", "山田", 65001, "Regarding: R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.to);
    FaxcoverOptions options;
    options.to_fax = "1";
    options.to = c.to;
    options.regarding = "R";
    FaxcoverSettings settings;
    settings.language = c.language;
    const Made made = Make(options, settings);
    ASSERT_TRUE(made.ok) << made.error;
    EXPECT_EQ(made.job.code_page, c.code_page);
    EXPECT_EQ(Utf8(made.job, made.job.settings.comment), c.regarding_line);
  }
}

// Every strftime field from a normalised time record, in the zone of TZ.
TEST(FaxcoverJob, EveryDateFieldComesFromTheNormalisedTime) {
  const char* old_tz = std::getenv("TZ");
  const std::string saved = old_tz != nullptr ? old_tz : "";
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  struct Case {
    plat::SYSTEMTIME now;
    std::string format;
    std::string text;
  };
  const Case cases[] = {
      {Time(2026, 3, 4, 5), "%j|%U|%V|%u|%z|%Z|%a", "063|09|10|3|+0100|CET|Wed"},
      {Time(2026, 7, 1, 12), "%j|%W|%G|%z|%Z|%A", "182|26|2026|+0200|CEST|Wednesday"},
      {Time(2027, 1, 1, 0), "%j|%V|%G|%w", "001|53|2026|5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    FaxcoverOptions options;
    options.to_fax = "1";
    options.date_format = c.format;
    const Made made = Make(options, {}, c.now);
    ASSERT_TRUE(made.ok) << made.error;
    EXPECT_EQ(made.job.date_text, c.text);
  }
  // A date text longer than its place is cut, with a warning, not refused.
  FaxcoverOptions options;
  options.to_fax = "1";
  options.date_format = Repeated("%Y ", 2000);  // 10000 bytes of date text
  const Made made = Make(options);
  ASSERT_TRUE(made.ok) << made.error;
  EXPECT_LE(made.job.date_text.size(), 200u);
  EXPECT_TRUE(made.job.date_text.starts_with("2026 2026 "));
  ASSERT_EQ(made.job.warnings.size(), 1u);
  EXPECT_TRUE(made.job.warnings[0].starts_with("-D: the date text is cut")) << made.job.warnings[0];
  if (old_tz != nullptr) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

// A size the printer draws is taken; one beyond it, or one the table does not have, is refused
// with the size named (and the known names listed); a setting is blamed on its file and key.
TEST(FaxcoverJob, SizesAndSettingsAreRefusedNamingTheirCause) {
  struct Case {
    std::optional<std::string> size;
    std::optional<std::string> style_setting;
    std::string says;  // "" when it is taken
  };
  const Case cases[] = {
      {"a3", std::nullopt, ""},
      {"a1", std::nullopt, "-s: \"a1\" (ISO A1, 594.4 x 841.2 mm) is beyond the pages"},
      {"bogus", std::nullopt, "-s: \"bogus\" is no page size of pagesizes(5); known: A4, A3, A1"},
      {std::nullopt, "two", "/etc/makecover/faxcover.ini: Style: \"two\" is not a style number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    FaxcoverOptions options;
    options.to_fax = "1";
    options.page_size = c.size;
    FaxcoverSettings settings;
    settings.file = "/etc/makecover/faxcover.ini";
    settings.style = c.style_setting;
    const Made made = Make(options, settings);
    EXPECT_EQ(made.ok, c.says.empty());
    EXPECT_TRUE(made.error.starts_with(c.says)) << made.error;
    if (made.ok) {
      EXPECT_EQ(made.job.settings.paper_length, 4200);
    }
  }
}

TEST(LabelLanguage, ChosenAsGettextChooses) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string language;
  };
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "ja"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_BR:es:fr"}}, "es"},
      {{{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},  // LANGUAGE is not read for the C locale
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr"}}, "en"},
      {{{"LANG", "pl_PL.UTF-8"}}, "en"},
      {{{"LANG", "pl_PL.UTF-8"}, {"LANGUAGE", "pl:de"}}, "de"},
      {{{"LC_ALL", ""}, {"LANG", "es_ES"}}, "es"},
  };
  for (const Case& c : cases) {
    const auto lookup = [&c](const char* name) -> const char* {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(mc::tools::ChooseLabelLanguage(lookup).language, c.language) << c.language;
  }
}

// Image files made with libpng and libjpeg, 24-bit BMP by hand.
std::vector<std::uint8_t> PngOf(int width, int height, bool alpha) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = alpha && i % 4 == 3 ? 0 : 0x40;  // transparent where there is alpha
  }
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<std::uint8_t> file(size);
  EXPECT_NE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr), 0);
  file.resize(size);
  return file;
}

std::vector<std::uint8_t> JpegOf(int width, int height) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3, 0x40);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> file(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return file;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(LogoImage, PngJpegAndBmpDecodeAndAnythingElseIsRefused) {
  const std::string bmp =
      mc::tools::LogoBmp({3, 2, std::vector<std::uint32_t>(6, 0x404040), {}, {}}, 3, 2);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    int width;             // 0: refused
    std::uint32_t colour;  // of the first pixel
    const char* error;
  };
  std::vector<std::uint8_t> cut_png = PngOf(40, 12, false);
  cut_png.resize(cut_png.size() / 2);
  std::vector<std::uint8_t> cut_jpeg = JpegOf(40, 12);
  cut_jpeg.resize(20);
  const Case cases[] = {
      {"png", PngOf(40, 12, false), 40, 0x404040, ""},
      {"png over white", PngOf(40, 12, true), 40, 0xFFFFFF, ""},
      {"jpeg", JpegOf(40, 12), 40, 0x404040, ""},
      {"bmp", Bytes(bmp), 3, 0x404040, ""},
      {"gif", Bytes("GIF89a\x01\x00\x01\x00"), 0, 0, "not a PNG, JPEG or BMP image"},
      {"empty", {}, 0, 0, "not a PNG, JPEG or BMP image"},
      {"cut png", cut_png, 0, 0, "a damaged PNG image"},
      {"cut jpeg", cut_jpeg, 0, 0, "a damaged JPEG image"},
      {"cut bmp", Bytes(bmp.substr(0, 30)), 0, 0, "a damaged BMP image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto image = mc::tools::DecodeLogo(c.file, error);
    if (c.width == 0) {
      EXPECT_FALSE(image);
      EXPECT_TRUE(error.starts_with(c.error)) << error;
      continue;
    }
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, c.width);
    ASSERT_FALSE(image->pixels.empty());
    // JPEG is lossy: within a few steps of each channel.
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((image->pixels[0] >> shift) & 0xFF),
                  static_cast<int>((c.colour >> shift) & 0xFF), 3);
    }
  }
}

bool Overlap(const mc::tools::PixelBox& a, const mc::tools::PixelBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The logo keeps its aspect, stays within the page's margin, meets no drawn box, is never larger
// than at 100 percent, and is the largest copy the free area holds.
TEST(LogoFit, TheLogoTakesTheLargestFreeAreaAndMeetsNothing) {
  using mc::tools::PixelBox;
  const std::string records =
      "{\"op\":\"TextOut\",\"x\":826,\"y\":100,\"cx\":400,\"cy\":80,\"align\":6}\n"
      "{\"op\":\"Line\",\"x1\":240,\"y1\":200,\"x2\":1413,\"y2\":200,\"penWidth\":4}\n"
      "{\"op\":\"Rectangle\",\"left\":100,\"top\":1000,\"right\":1553,\"bottom\":2200,"
      "\"brushColor\":null,\"penWidth\":2}\n"
      "{\"op\":\"TextOut\",\"x\":300,\"y\":1100,\"cx\":600,\"cy\":40,\"align\":0}\n";
  const std::vector<PixelBox> boxes = mc::tools::DrawnBoxes(records);
  ASSERT_EQ(boxes.size(), 7u);    // a text, a rule, a frame's four sides, a text
  EXPECT_EQ(boxes[0].left, 626);  // centred text
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{64, 32}, Case{400, 120}, Case{1200, 360}, Case{100, 2000}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const auto fit = mc::tools::FitLogo(c.width, c.height, 1653, 2338, 2, boxes);
    ASSERT_TRUE(fit);
    const PixelBox& d = fit->drawn;
    EXPECT_EQ(d.right - d.left, fit->bitmap_width * 2);
    EXPECT_EQ(d.bottom - d.top, fit->bitmap_height * 2);
    EXPECT_LE(fit->bitmap_width, c.width);
    EXPECT_NEAR(static_cast<double>(fit->bitmap_width) / fit->bitmap_height,
                static_cast<double>(c.width) / c.height, 0.05 * c.width / c.height + 0.2);
    EXPECT_GE(d.left, 82);
    EXPECT_LE(d.right, 1653 - 82);
    EXPECT_GE(d.top, 82);
    EXPECT_LE(d.bottom, 2338 - 82);
    for (const PixelBox& b : boxes) EXPECT_FALSE(Overlap(d, b)) << b.left << "," << b.top;
  }
  // A small logo keeps its own size (one pixel a pen unit).
  const auto small = mc::tools::FitLogo(64, 32, 1653, 2338, 2, boxes);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->bitmap_width, 64);
  // A page drawn all over leaves no room.
  const std::vector<PixelBox> full = {{0, 0, 1653, 2338}};
  EXPECT_FALSE(mc::tools::FitLogo(64, 32, 1653, 2338, 2, full));
}

TEST(SiteTemplate, ValuesArePostScriptStringsInLatin1) {
  struct Case {
    std::string text;
    std::string literal;
    bool lossy;
  };
  const Case cases[] = {
      {"Bob", "(Bob)", false},
      {"a (b) \\ c", "(a \\(b\\) \\\\ c)", false},
      {"Jürgen €", "(J\\374rgen ?)", true},  // € is not Latin-1 (it is 1252's)
      {"Łódź", "(?\\363d?)", true},
      {"tab\there", "(tab\\011here)", false},
      {"", "()", false},
      {"😀!", "(?!)", true},
  };
  for (const Case& c : cases) {
    bool lossy = false;
    EXPECT_EQ(mc::tools::PostScriptString(c.text, lossy), c.literal) << c.text;
    EXPECT_EQ(lossy, c.lossy) << c.text;
  }
}

TEST(SiteTemplate, TheStockTemplateIsToldFromASitesOwn) {
  const std::string stock =
      "%!PS-Adobe-2.0 EPSF-2.0\n/orig-line1 () def\n/orig-line2 () def\n%%EndProlog\n"
      "%%CreationDate: 11:05 AM January  4, 1993\n% HylaFAX Facsimile Software\n"
      "0 0 M /orig-line1 AL\n(Fax Cover Sheet) show\n";  // the lines' use, then other strings
  std::string filled = stock;
  filled.replace(filled.find("/orig-line2 ()"), 14, "/orig-line2 (ACME Inc.)");
  struct Case {
    std::string bytes;
    bool site;
  };
  const Case cases[] = {
      {stock, false},
      {filled, true},
      {"%!PS-Adobe-2.0\n72 72 moveto (Letterhead) show showpage\n", true},
      {"[STYLE1]\nTITLE_STRING=X\n", false},           // no PostScript
      {"%!PS\n% HylaFAX Facsimile Software\n", true},  // the copyright alone is not the stock one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mc::tools::IsSitePostScriptTemplate(c.bytes), c.site) << c.bytes;
  }
  // The dictionary: every variable defined before the template, "end" after it.
  mc::tools::SiteValues values;
  values.to = "Bob";
  values.comments = "one two three\nfour";
  values.max_lines = 3;
  values.max_length = 8;
  values.page_width_mm = 210;
  std::vector<std::string> warnings;
  const std::string page = mc::tools::SitePostScript(values, "%!TEMPLATE\n", warnings);
  for (const char* defined :
       {"/to (Bob) def", "/to-company () def", "/from-mail-address () def", "/regarding () def",
        "/comments (one two three four) def", "/comments1 (one two) def", "/comments2 (three) def",
        "/comments3 (four) def", "/Comment1 (one two three) def", "/Comment2 (four) def",
        "/todays-date () def", "/page-count () def", "/pageWidth 210 def", "/BreakIntoLines {"}) {
    const std::size_t at = page.find(defined);
    EXPECT_NE(at, std::string::npos) << defined;
    EXPECT_LT(at, page.find("%!TEMPLATE")) << defined;
  }
  EXPECT_EQ(page.find("/comments4"), std::string::npos);
  EXPECT_TRUE(page.ends_with("%!TEMPLATE\nend\n"));
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
