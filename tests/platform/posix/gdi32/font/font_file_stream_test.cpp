#include "platform/posix/gdi32/font/font_file_stream.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/posix/gdi32/font/font_file_bytes.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using plat::posix::FontStream;
using plat::posix::MakeFontStream;
using plat::posix::OpenFontFile;
using plat::posix::OpenFontFileAt;
using plat::posix::OpenStreamFace;

constexpr std::size_t kBlock = OpenFontFile::kBlockBytes;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The file fontconfig gives for a family, as the program's font lookup would find it.
std::string FontPath(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    path = reinterpret_cast<const char*>(file);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

struct FtLibrary {
  FtLibrary() { FT_Init_FreeType(&library); }
  ~FtLibrary() { FT_Done_FreeType(library); }
  FT_Library library = nullptr;
};

// The glyphs of `text` rendered as the bilevel pages render them: each bitmap's place and bits.
std::vector<std::string> MonoGlyphs(FT_Face face, const std::string& text) {
  std::vector<std::string> glyphs;
  for (const char c : text) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(c));
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
      glyphs.emplace_back("failed");
      continue;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    std::string glyph = std::to_string(face->glyph->bitmap_left) + "," +
                        std::to_string(face->glyph->bitmap_top) + "," +
                        std::to_string(bitmap.width) + "x" + std::to_string(bitmap.rows) + ":";
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      glyph.append(reinterpret_cast<const char*>(bitmap.buffer) + row * bitmap.pitch,
                   static_cast<std::size_t>(bitmap.pitch));
    }
    glyphs.push_back(glyph);
  }
  return glyphs;
}

TEST(FontFileStream, ReadsAnyRangeOfTheFileAsItIs) {
  mctest::TempRoot root;
  std::string bytes(3 * kBlock + 1234, '\0');
  std::mt19937 random(7);
  for (char& byte : bytes) byte = static_cast<char>(random());
  WriteAll(root / "font.ttf", bytes);
  const auto file = OpenFontFileAt((root / "font.ttf").string());
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->size(), bytes.size());
  struct Range {
    std::size_t offset, count, expected;
  };
  const Range ranges[] = {
      {0, 1, 1},
      {kBlock - 1, 2, 2},                               // across one block's end
      {kBlock - 10, 2 * kBlock + 20, 2 * kBlock + 20},  // across two
      {3 * kBlock, 1234, 1234},                         // the short last block
      {bytes.size() - 5, 100, 5},                       // past the end: what there is
      {bytes.size(), 10, 0},
      {bytes.size() + 7, 10, 0},
      {0, bytes.size(), bytes.size()},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(std::to_string(r.offset) + "+" + std::to_string(r.count));
    std::vector<unsigned char> got(r.count + 1, 0xA5);
    ASSERT_EQ(file->Read(r.offset, got.data(), r.count), r.expected);
    EXPECT_EQ(std::string(got.begin(), got.begin() + static_cast<long>(r.expected)),
              bytes.substr(std::min(r.offset, bytes.size()), r.expected));
    EXPECT_EQ(got[r.expected], 0xA5) << "a byte written past what was read";
  }
}

TEST(FontFileStream, OpensOnlyARegularFileWithinTheBound) {
  mctest::TempRoot root;
  ASSERT_EQ(::mkfifo((root / "fifo.ttf").c_str(), 0600), 0);  // no writer: an open would block
  fs::create_directory(root / "folder.ttf");
  WriteAll(root / "empty.ttf", "");
  {
    std::ofstream(root / "huge.ttf") << "x";
    fs::resize_file(root / "huge.ttf", plat::posix::kMaxFontFileBytes + 1);  // sparse
  }
  for (const char* name : {"fifo.ttf", "folder.ttf", "empty.ttf", "huge.ttf", "missing.ttf"}) {
    EXPECT_EQ(OpenFontFileAt((root / name).string()), nullptr) << name;
  }
  fs::resize_file(root / "huge.ttf", plat::posix::kMaxFontFileBytes);
  EXPECT_NE(OpenFontFileAt((root / "huge.ttf").string()), nullptr);
}

TEST(FontFileStream, AFaceReadThroughTheStreamIsTheFaceReadFromMemory) {
  const std::string path = FontPath("Arial");
  ASSERT_FALSE(path.empty());
  const std::string bytes = ReadAll(path);
  FtLibrary ft;
  FT_Face memory = nullptr;
  ASSERT_EQ(FT_New_Memory_Face(ft.library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &memory),
            0);
  std::unique_ptr<FontStream> stream = MakeFontStream(OpenFontFileAt(path));
  ASSERT_NE(stream, nullptr);
  FT_Face streamed = nullptr;
  ASSERT_EQ(OpenStreamFace(ft.library, *stream, 0, &streamed), 0);
  const std::string text = "TELEFAX Anna Schmidt, 0123456789 @&%";
  for (const FT_UInt em : {11u, 33u, 80u}) {
    SCOPED_TRACE(em);
    ASSERT_EQ(FT_Set_Pixel_Sizes(memory, 0, em), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(streamed, 0, em), 0);
    const std::vector<std::string> expected = MonoGlyphs(memory, text);
    EXPECT_EQ(MonoGlyphs(streamed, text), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "failed"), 0);
  }
  FT_Done_Face(streamed);
  FT_Done_Face(memory);
}

TEST(FontFileStream, AFileCutShortAfterItWasOpenedFailsItsGlyphsWithoutReadingPastIt) {
  mctest::TempRoot root;
  const std::string bytes = ReadAll(FontPath("Arial"));
  ASSERT_GT(bytes.size(), 4 * kBlock);
  const fs::path copy = root / "cut.ttf";
  WriteAll(copy, bytes);
  FtLibrary ft;
  std::unique_ptr<FontStream> stream = MakeFontStream(OpenFontFileAt(copy.string()));
  ASSERT_NE(stream, nullptr);
  FT_Face face = nullptr;
  ASSERT_EQ(OpenStreamFace(ft.library, *stream, 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 40), 0);
  // Everything but the tables a face reads when it is opened.
  fs::resize_file(copy, 2 * kBlock);
  int failed = 0;
  for (FT_UInt glyph = 0; glyph < static_cast<FT_UInt>(face->num_glyphs); ++glyph) {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO) != 0) ++failed;
  }
  EXPECT_GT(failed, 0) << "glyphs read from beyond the file's new end";
  FT_Done_Face(face);

  // A block the cut reached is not served, not even the part of it that is left.
  WriteAll(root / "whole.ttf", bytes);
  const auto file = OpenFontFileAt((root / "whole.ttf").string());
  ASSERT_NE(file, nullptr);
  std::vector<unsigned char> got(kBlock);
  ASSERT_EQ(file->Read(0, got.data(), 10), 10u);
  fs::resize_file(root / "whole.ttf", kBlock + 100);
  EXPECT_EQ(file->Read(kBlock, got.data(), 50), 0u);
  EXPECT_EQ(file->Read(3 * kBlock, got.data(), 50), 0u);
  EXPECT_EQ(file->Read(kBlock - 5, got.data(), 50), 5u);  // up to the block still whole
}

}  // namespace
