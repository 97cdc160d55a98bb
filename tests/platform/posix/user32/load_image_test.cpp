// LoadImageA's file handling around the BMP decoder: which requests it takes, which files reach
// the decoder, and the bitmap it makes of what the decoder gives.
#include "platform/posix/user32/load_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/gdi32/gdi_objects.h"
#include "tests/support/temp_root.h"

namespace {

using namespace plat;

// The decoder is handed over as a plain function and can carry no state, so its traces lie in
// globals. SetUp zeroes the call count for each test; decoded_bytes keeps the size from the latest
// call.
int decoded_calls = 0;
std::size_t decoded_bytes = 0;

// Takes a file of exactly "3x2" and makes a 3 x 2 bitmap of it.
std::optional<posix::DecodedBitmap> FakeDecoder(std::span<const std::uint8_t> file) {
  ++decoded_calls;
  decoded_bytes = file.size();
  if (std::string(file.begin(), file.end()) != "3x2") return std::nullopt;
  return posix::DecodedBitmap{3, 2, std::vector<std::uint32_t>(6, 0x00FF00), {}, {}};
}

class LoadImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    decoded_calls = 0;
    std::filesystem::create_directories(root_ / "Logos");
    // The text is the one FakeDecoder accepts, while broken.bmp can be read but is turned down by
    // the decoder.
    std::ofstream(root_ / "Logos" / "Logo.bmp") << "3x2";
    std::ofstream(root_ / "Logos" / "broken.bmp") << "not a bitmap";
  }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

  mctest::TempRoot root_;
};

TEST_F(LoadImageTest, MakesABitmapOfWhatTheDecoderGives) {
  // Windows-style: backslashes and another letter case find the file.
  const std::string path = root_.path().string() + "\\LOGOS\\logo.BMP";
  HANDLE bitmap = posix::LoadBitmapFile(path.c_str(), FakeDecoder);
  ASSERT_NE(bitmap, nullptr);
  // Three bytes is the whole of "3x2", so the decoder got the file uncut and without a terminator.
  EXPECT_EQ(decoded_bytes, 3u);
  BITMAP info{};
  ASSERT_EQ(posix::GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_TRUE(posix::DeleteObject(bitmap));
}

TEST_F(LoadImageTest, FilesThatCannotBeLoadedGiveNull) {
  const std::string fifo = Path("Logos/fifo.bmp");
  // Opening a FIFO for reading normally blocks until a writer comes, so a loader that simply
  // opened this path would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = Path("Logos/huge.bmp");
  std::ofstream(huge).close();
  // Growing the empty file by size alone puts it one byte over the limit without writing that much
  // data.
  std::filesystem::resize_file(huge, posix::kMaxImageFileBytes + 1);
  // The drive path must fail although Logos/Logo.bmp exists under the root. Of the six paths only
  // broken.bmp gets as far as the decoder, hence the count of 1 below.
  for (const std::string& path : {Path("Logos/missing.bmp"), Path("Logos"), fifo, huge,
                                  std::string("C:\\Logos\\Logo.bmp"), Path("Logos/broken.bmp")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(posix::LoadBitmapFile(path.c_str(), FakeDecoder), nullptr);
  }
  EXPECT_EQ(decoded_calls, 1);  // only the readable file reached the decoder
  EXPECT_EQ(posix::LoadBitmapFile(nullptr, FakeDecoder), nullptr);
}

TEST_F(LoadImageTest, TakesOnlyBitmapFilesAtTheirOwnSize) {
  const std::string path = Path("Logos/Logo.bmp");
  const UINT flags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
  // Just a non-null value; nothing is read through it.
  auto instance = reinterpret_cast<HINSTANCE>(&decoded_calls);
  // Each of these four calls breaks one condition and keeps the others: null instance,
  // IMAGE_BITMAP, LR_LOADFROMFILE and size 0 x 0. A null result can thus be put down to that one
  // argument.
  EXPECT_EQ(posix::LoadImageA(instance, path.c_str(), IMAGE_BITMAP, 0, 0, flags), nullptr);
  EXPECT_EQ(posix::LoadImageA(nullptr, path.c_str(), 1, 0, 0, flags), nullptr);
  EXPECT_EQ(posix::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION),
            nullptr);
  EXPECT_EQ(posix::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 10, 10, flags), nullptr);
}

}  // namespace
