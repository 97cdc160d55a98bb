#include "platform/posix/user32/bmp_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/base/bounded_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_root.h"

namespace {

namespace px = plat::posix;
using Bytes = std::vector<std::uint8_t>;
using Pixels = std::vector<std::uint32_t>;

constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A BMP file made by hand: the file header, an info header of `header_size` bytes, the masks
// (after a 40-byte header, inside a larger one), the palette and the pixel bytes as given.
struct Bmp {
  std::uint32_t header_size = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = kBiRgb;
  std::uint32_t image_size = 0;
  std::uint32_t colours_used = 0;
  std::vector<std::uint32_t> masks{};
  std::vector<std::uint32_t> palette{};  // 0xRRGGBB; RGBTRIPLEs after a 12-byte header
  Bytes data{};
  std::optional<std::uint32_t> data_offset{};  // right after the palette unless given

  Bytes Build() const {
    Bytes b(14 + header_size, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, header_size);
    if (header_size == 12) {
      Put16(b, 18, static_cast<std::uint32_t>(width));
      Put16(b, 20, static_cast<std::uint32_t>(height));
      Put16(b, 22, 1);
      Put16(b, 24, bits);
    } else {
      Put32(b, 18, static_cast<std::uint32_t>(width));
      Put32(b, 22, static_cast<std::uint32_t>(height));
      Put16(b, 26, 1);
      Put16(b, 28, bits);
    }
    if (header_size >= 40) {
      Put32(b, 30, compression);
      Put32(b, 34, image_size);
      Put32(b, 46, colours_used);
    }
    for (std::size_t i = 0; i < masks.size(); ++i) {
      if (header_size == 40) b.resize(b.size() + 4);
      Put32(b, header_size == 40 ? b.size() - 4 : 54 + 4 * i, masks[i]);
    }
    for (const std::uint32_t c : palette) {
      b.push_back(static_cast<std::uint8_t>(c));
      b.push_back(static_cast<std::uint8_t>(c >> 8));
      b.push_back(static_cast<std::uint8_t>(c >> 16));
      if (header_size != 12) b.push_back(0);
    }
    const std::uint32_t offset = data_offset.value_or(static_cast<std::uint32_t>(b.size()));
    if (offset > b.size()) b.resize(offset, 0xEE);
    Put32(b, 10, offset);
    b.insert(b.end(), data.begin(), data.end());
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
  }
};

// Rows as they lie in the file, each padded to a multiple of 4 bytes.
Bytes Rows(std::initializer_list<Bytes> rows) {
  Bytes out;
  for (Bytes row : rows) {
    row.resize((row.size() + 3) / 4 * 4, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// n entries, entry i is i * 0x010101 (a grey ramp).
std::vector<std::uint32_t> Greys(int n) {
  std::vector<std::uint32_t> p;
  for (int i = 0; i < n; ++i) p.push_back(static_cast<std::uint32_t>(i) * 0x010101u);
  return p;
}

const std::vector<std::uint32_t> kFour = {0x101010, 0xFF0000, 0x00FF00, 0x0000FF};

std::optional<px::DecodedBitmap> Decode(const Bytes& file) {
  return px::DecodeBmp(std::span<const std::uint8_t>(file));
}

struct Good {
  const char* name;
  Bmp bmp;
  int width;
  int height;
  Pixels pixels;  // top row first
};

TEST(DecodeBmp, DecodesEachForm) {
  const Good cases[] = {
      {"1 bpp, bottom-up, palette of two",
       {.width = 3,
        .height = 2,
        .bits = 1,
        .palette = {0x112233, 0xAABBCC},
        .data = Rows({{0xA0}, {0x40}})},
       3,
       2,
       {0x112233, 0xAABBCC, 0x112233, 0xAABBCC, 0x112233, 0xAABBCC}},
      {"1 bpp, OS/2 1.x core header, RGBTRIPLE palette",
       {.header_size = 12,
        .width = 3,
        .height = 2,
        .bits = 1,
        .palette = {0x112233, 0xAABBCC},
        .data = Rows({{0xA0}, {0x40}})},
       3,
       2,
       {0x112233, 0xAABBCC, 0x112233, 0xAABBCC, 0x112233, 0xAABBCC}},
      {"4 bpp, three colours used, an index beyond them is black",
       {.width = 3,
        .bits = 4,
        .colours_used = 3,
        .palette = {0x101010, 0x202020, 0x303030},
        .data = Rows({{0x12, 0x30}})},
       3,
       1,
       {0x202020, 0x303030, 0x000000}},
      {"8 bpp, colours used 0 means all 256",
       {.width = 3, .bits = 8, .palette = Greys(256), .data = Rows({{0, 7, 255}})},
       3,
       1,
       {0x000000, 0x070707, 0xFFFFFF}},
      {"8 bpp, OS/2 2.x 64-byte header",
       {.header_size = 64,
        .width = 2,
        .bits = 8,
        .colours_used = 2,
        .palette = {0x0000AA, 0xBB0000},
        .data = Rows({{1, 0}})},
       2,
       1,
       {0xBB0000, 0x0000AA}},
      {"24 bpp, OS/2 2.x 16-byte header",
       {.header_size = 16, .width = 1, .data = Rows({{0x01, 0x02, 0x03}})},
       1,
       1,
       {0x030201}},
      {"24 bpp, top-down, rows padded",
       {.width = 3,
        .height = -2,
        .data = Rows({{1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}})},
       3,
       2,
       {0x030201, 0x060504, 0x090807, 0x070809, 0x040506, 0x010203}},
      {"24 bpp, the last row without its padding, data after a gap",
       {.width = 1, .height = 2, .data = {1, 2, 3, 0, 4, 5, 6}, .data_offset = 60},
       1,
       2,
       {0x060504, 0x030201}},
      {"16 bpp, 5-5-5 without masks",
       {.width = 4, .bits = 16, .data = Rows({{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x21, 0x84}})},
       4,
       1,
       {0xFF0000, 0x00FF00, 0x0000FF, 0x080808}},
      {"16 bpp, 5-6-5 masks after a 40-byte header",
       {.width = 3,
        .bits = 16,
        .compression = kBiBitfields,
        .masks = {0xF800, 0x07E0, 0x001F},
        .data = Rows({{0x00, 0xF8, 0xE0, 0x07, 0x10, 0x84}})},
       3,
       1,
       {0xFF0000, 0x00FF00, 0x848284}},
      {"16 bpp, 4-4-4 masks in a V5 header",
       {.header_size = 124,
        .width = 1,
        .bits = 16,
        .compression = kBiBitfields,
        .masks = {0x0F00, 0x00F0, 0x000F},
        .data = Rows({{0x80, 0x0F}})},
       1,
       1,
       {0xFF8800}},
      {"32 bpp, BI_RGB ignores the fourth byte and the V5 masks",
       {.header_size = 124,
        .width = 1,
        .bits = 32,
        .masks = {0xFF, 0xFF00, 0xFF0000},
        .data = {0x11, 0x22, 0x33, 0xFF}},
       1,
       1,
       {0x332211}},
      {"32 bpp, red-green-blue-x masks in a V4 header",
       {.header_size = 108,
        .width = 1,
        .bits = 32,
        .compression = kBiBitfields,
        .masks = {0x0000FF, 0x00FF00, 0xFF0000},
        .data = {0x11, 0x22, 0x33, 0x44}},
       1,
       1,
       {0x112233}},
      {"32 bpp, 10-10-10 masks, an empty blue mask",
       {.width = 1,
        .bits = 32,
        .compression = kBiBitfields,
        .masks = {0x3FF00000, 0x000FFC00, 0},
        .data = {0x00, 0xFC, 0x0F, 0x20}},  // red 512 of 1023, green all, blue none
       1,
       1,
       {0x80FF00}},
      {"RLE8: runs, odd absolute run, delta, unset pixels stay index 0",
       {.width = 4,
        .height = 3,
        .bits = 8,
        .compression = kBiRle8,
        .colours_used = 4,
        .palette = kFour,
        .data = {3, 1, 0, 0, 0, 3, 2, 3, 2, 0, 0, 2, 0, 1, 1, 3, 0, 1, 0xFF, 0xFF}},
       4,
       3,
       {0x101010, 0x101010, 0x101010, 0x0000FF, 0x00FF00, 0x0000FF, 0x00FF00, 0x101010, 0xFF0000,
        0xFF0000, 0xFF0000, 0x101010}},
      {"RLE8: end of line on the top row, then end of bitmap; image size stops the data",
       {.width = 1,
        .height = 2,
        .bits = 8,
        .compression = kBiRle8,
        .image_size = 10,
        .colours_used = 4,
        .palette = kFour,
        .data = {1, 2, 0, 0, 1, 3, 0, 0, 0, 1, 0, 0}},
       1,
       2,
       {0x0000FF, 0x00FF00}},
      {"RLE8: runs into the row's padding, as ImageMagick writes them",
       {.width = 3,
        .height = 2,
        .bits = 8,
        .compression = kBiRle8,
        .colours_used = 4,
        .palette = kFour,
        .data = {4, 1, 0, 0, 2, 2, 2, 3, 0, 1}},
       3,
       2,
       {0x00FF00, 0x00FF00, 0x0000FF, 0xFF0000, 0xFF0000, 0xFF0000}},
      {"RLE4: alternating run, absolute run of five with its pad byte",
       {.width = 5,
        .height = 2,
        .bits = 4,
        .compression = kBiRle4,
        .colours_used = 4,
        .palette = kFour,
        .data = {5, 0x12, 0, 0, 0, 5, 0x31, 0x23, 0x30, 0, 0, 1}},
       5,
       2,
       {0x0000FF, 0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00,
        0xFF0000}},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bitmap = Decode(c.bmp.Build());
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->width, c.width);
    EXPECT_EQ(bitmap->height, c.height);
    EXPECT_EQ(bitmap->Colours(), c.pixels);
  }
}

// A valid 2 x 2 24 bpp file to damage.
// Its last row ends in 2 bytes of padding.
Bmp Small24() {
  return {.width = 2, .height = 2, .data = Rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})};
}

// A valid 2 x 2 RLE8 file with the stream `data`.
Bmp SmallRle(Bytes data) {
  return {.width = 2,
          .height = 2,
          .bits = 8,
          .compression = kBiRle8,
          .colours_used = 4,
          .palette = kFour,
          .data = std::move(data)};
}

Bytes With(Bytes b, std::size_t at, std::uint32_t v) {
  Put32(b, at, v);
  return b;
}

Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

TEST(DecodeBmp, RefusesDamagedAndUnsupportedFiles) {
  const Bytes good = Small24().Build();
  ASSERT_TRUE(Decode(good).has_value());
  ASSERT_TRUE(Decode(SmallRle({2, 1, 0, 0, 2, 2, 0, 1}).Build()).has_value());

  auto bmp = [](Bmp b) { return b.Build(); };
  auto edit = [](Bmp b, auto change) {
    change(b);
    return b.Build();
  };
  struct Bad {
    const char* name;
    Bytes file;
  };
  const Bad cases[] = {
      {"empty", {}},
      {"file header only", Cut(good, 14)},
      {"info header cut short", Cut(good, 40)},
      {"not BM", With(good, 0, 0x0000'4142)},
      {"unknown header size", With(good, 14, 41)},
      {"header size beyond the file", With(good, 14, 0x10000)},
      {"pixel offset past the end", With(good, 10, static_cast<std::uint32_t>(good.size() + 1))},
      {"pixel offset inside the headers", With(good, 10, 20)},
      {"width 0", With(good, 18, 0)},
      {"negative width", With(good, 18, static_cast<std::uint32_t>(-2))},
      {"height 0", With(good, 22, 0)},
      {"height INT_MIN", With(good, 22, 0x8000'0000u)},
      {"core header width 0", edit(Small24(), [](Bmp& b) { b.header_size = 12, b.width = 0; })},
      {"huge dimensions", With(With(good, 18, 0x7FFF'FFFF), 22, 0x7FFF'FFFF)},
      {"one pixel over the budget, RLE", edit(SmallRle({0, 1}),
                                              [](Bmp& b) {
                                                b.width = 1;
                                                b.height = static_cast<std::int32_t>(
                                                    px::kMaxBitmapPixels + 1);
                                              })},
      {"truncated pixel data", Cut(good, good.size() - 3)},
      {"palette runs past the end",
       bmp({.bits = 8, .colours_used = 256, .palette = {0, 1}, .data_offset = 54})},
      {"core palette runs past the end",
       bmp({.header_size = 12, .bits = 8, .palette = {0, 1}, .data_offset = 26})},
      {"2 bpp", edit(Small24(), [](Bmp& b) { b.bits = 2; })},
      {"0 bpp", edit(Small24(), [](Bmp& b) { b.bits = 0; })},
      {"64 bpp", edit(Small24(), [](Bmp& b) { b.bits = 64; })},
      {"core header 16 bpp", edit(Small24(), [](Bmp& b) { b.header_size = 12, b.bits = 16; })},
      {"RLE8 at 4 bpp", edit(SmallRle({0, 1}), [](Bmp& b) { b.bits = 4; })},
      {"RLE4 at 8 bpp", edit(SmallRle({0, 1}), [](Bmp& b) { b.compression = kBiRle4; })},
      {"RLE at 24 bpp", edit(Small24(), [](Bmp& b) { b.compression = kBiRle8; })},
      {"bit fields at 24 bpp", edit(Small24(),
                                    [](Bmp& b) {
                                      b.compression = kBiBitfields, b.masks = {0xFF, 0, 0};
                                    })},
      {"bit fields at 8 bpp",
       bmp({.bits = 8, .compression = kBiBitfields, .masks = {0xE0, 0x1C, 0x03}, .data = {0}})},
      {"OS/2 2.x Huffman",
       bmp({.header_size = 64, .bits = 1, .compression = 3, .palette = {0, 1}, .data = {0}})},
      {"BI_JPEG", edit(Small24(), [](Bmp& b) { b.compression = 4; })},
      {"BI_PNG", edit(Small24(), [](Bmp& b) { b.compression = 5; })},
      {"unknown compression", edit(Small24(), [](Bmp& b) { b.compression = 99; })},
      {"masks cut off after a 40-byte header", Cut(bmp({.bits = 16,
                                                        .compression = kBiBitfields,
                                                        .masks = {0xF800, 0x07E0, 0x001F},
                                                        .data = {0, 0}}),
                                                   60)},
      {"mask with a gap", bmp({.bits = 16,
                               .compression = kBiBitfields,
                               .masks = {0xF0F0, 0x0F00, 0x000F},
                               .data = {0, 0}})},
      {"mask above 16 bits", bmp({.bits = 16,
                                  .compression = kBiBitfields,
                                  .masks = {0x1F0000, 0x07E0, 0x001F},
                                  .data = {0, 0}})},
      {"top-down RLE", edit(SmallRle({0, 1}), [](Bmp& b) { b.height = -2; })},
      // A row of 2 pixels is stored in 4 bytes: 4 pixels at RLE8, 8 at RLE4.
      {"RLE run past the stored row", bmp(SmallRle({5, 1, 0, 1}))},
      {"RLE runs past the stored row", bmp(SmallRle({3, 1, 2, 1, 0, 1}))},
      {"RLE absolute run past the stored row", bmp(SmallRle({1, 1, 0, 4, 1, 2, 3, 1, 0, 1}))},
      {"RLE4 run past the stored row",
       edit(SmallRle({9, 0x11, 0, 1}), [](Bmp& b) { b.bits = 4, b.compression = kBiRle4; })},
      {"RLE delta past the stored row", bmp(SmallRle({0, 2, 5, 0, 0, 1}))},
      {"RLE delta past the top", bmp(SmallRle({0, 2, 0, 3, 0, 1}))},
      {"RLE end of line past the top", bmp(SmallRle({0, 0, 0, 0, 0, 0, 0, 1}))},
      {"RLE pixel above the top row", bmp(SmallRle({0, 0, 0, 0, 1, 1, 0, 1}))},
      {"RLE without end of bitmap", bmp(SmallRle({2, 1, 0, 0, 2, 2}))},
      {"RLE stream cut inside a pair", bmp(SmallRle({2, 1, 0}))},
      {"RLE absolute run cut off", bmp(SmallRle({0, 3, 1}))},
      {"RLE absolute run without its pad byte", bmp(SmallRle({0, 0, 0, 3, 1, 2, 3}))},
      {"RLE delta cut off", bmp(SmallRle({0, 2, 1}))},
      {"RLE image size beyond the file", edit(SmallRle({0, 1}), [](Bmp& b) { b.image_size = 3; })},
      {"RLE image size cutting off the end of bitmap",
       edit(SmallRle({2, 1, 0, 1}), [](Bmp& b) { b.image_size = 3; })},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Decode(c.file).has_value());
  }
}

// Every prefix of a valid file that lacks a byte the image needs fails; one that lacks only the
// last row's padding decodes to the same pixels.
TEST(DecodeBmp, EveryTruncationFailsCleanly) {
  struct Case {
    Bytes file;
    std::size_t optional_tail;  // padding bytes at the end
  };
  const Case cases[] = {
      {Small24().Build(), 2},
      {[] {
         Bmp b = SmallRle({2, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1});
         b.width = 3;
         return b.Build();
       }(),
       0},
  };
  for (const Case& c : cases) {
    const auto whole = Decode(c.file);
    ASSERT_TRUE(whole.has_value());
    for (std::size_t size = 0; size < c.file.size(); ++size) {
      SCOPED_TRACE(size);
      const auto cut = Decode(Cut(c.file, size));
      if (size < c.file.size() - c.optional_tail) {
        EXPECT_FALSE(cut.has_value());
      } else {
        ASSERT_TRUE(cut.has_value());
        EXPECT_EQ(cut->Colours(), whole->Colours());
      }
    }
  }
}

// The absolute path of `name` on PATH, or empty.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

// Files that ImageMagick writes, decoded and compared with the pixels ImageMagick reads back.
TEST(DecodeBmp, AgreesWithImageMagickOnItsFiles) {
  const std::string convert = OnPath("convert");
  if (convert.empty()) GTEST_SKIP() << "ImageMagick's convert is not on PATH";
  mctest::TempRoot root;
  const std::string file = (root / "x.bmp").string();
  const std::vector<std::string> plasma = {"-seed", "7", "-size", "13x5", "plasma:"};
  const std::vector<std::string> bands = {"-size", "23x6", "gradient:red-blue"};
  struct Form {
    const std::vector<std::string>& image;
    std::vector<std::string> options;
    std::string format;
  };
  const Form forms[] = {
      {plasma, {"-type", "truecolor"}, "BMP3"},
      {plasma, {"-type", "truecolor"}, "BMP2"},
      {plasma, {"-type", "truecolormatte"}, "BMP"},
      {plasma, {"-define", "bmp:subtype=RGB565"}, "BMP"},
      {plasma, {"-define", "bmp:subtype=RGB555"}, "BMP"},
      {plasma, {"-colors", "200", "-type", "palette", "-compress", "None"}, "BMP3"},
      {plasma, {"-colors", "12"}, "BMP3"},
      {plasma, {"-monochrome"}, "BMP3"},
      {plasma, {"-monochrome"}, "BMP2"},
      {plasma, {"-colors", "20", "-type", "palette", "-compress", "RLE"}, "BMP3"},
      {bands, {"-colors", "6", "-type", "palette", "-compress", "RLE"}, "BMP3"},
      {bands, {"-colors", "6", "-type", "palette"}, "BMP"},
  };
  for (const Form& f : forms) {
    std::vector<std::string> args = f.image;
    args.insert(args.end(), f.options.begin(), f.options.end());
    args.push_back(f.format + ":" + file);
    SCOPED_TRACE(testing::PrintToString(args));
    ASSERT_EQ(mctest::RunProgram(convert, args).exit_code, 0);
    const auto rgb = mctest::RunProgram(convert, {file, "-depth", "8", "rgb:-"});
    ASSERT_EQ(rgb.exit_code, 0);
    const px::FileRead read = px::ReadBoundedFile(file, 1 << 20);
    ASSERT_TRUE(read.ok());
    const Bytes bytes(read.bytes.begin(), read.bytes.end());
    const auto bitmap = Decode(bytes);
    ASSERT_TRUE(bitmap.has_value());
    const std::vector<std::uint32_t> colours = bitmap->Colours();
    ASSERT_EQ(rgb.out.size(), colours.size() * 3);
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const auto byte = [&](std::size_t k) {
        return static_cast<std::uint8_t>(rgb.out[3 * i + k]);
      };
      const std::uint32_t expected = (std::uint32_t{byte(0)} << 16) | (byte(1) << 8) | byte(2);
      ASSERT_EQ(colours[i], expected) << "pixel " << i;
    }
  }
}

}  // namespace
