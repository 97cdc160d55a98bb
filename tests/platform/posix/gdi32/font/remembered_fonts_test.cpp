// The face answers remembered under the root: the file's format read defensively, the answers
// used by later lookups while fontconfig's state holds, and looked up again once it changes.
#include "platform/posix/gdi32/font/remembered_fonts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/posix/gdi32/font/font_match.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
namespace px = plat::posix;

const px::FontRequest kArialBold{"Arial", 700, 1252};
constexpr char kFake[] = "/remembered/Fake-Bold.ttf";

TEST(RememberedFonts, FormatThenParseKeepsAnswersAndState) {
  const std::vector<std::string> state = {"env\tHOME\t/home/a", "env\tLANG", "path\t-\t/etc/x y"};
  px::FontAnswers answers;
  answers[{"arial", 700, 1252}] = px::FontFile{"/f/Liberation Sans.ttf", 0};
  answers[{"ms mincho", 400, 932}] = px::FontFile{"/f/noto.ttc", 3};
  answers[{"nothing", 0, 1252}] = std::nullopt;
  answers[{"tab\tface", 400, 1252}] = px::FontFile{"/f/t.ttf", 0};  // cannot be a field: left out

  const auto parsed = px::ParseRememberedFonts(px::FormatRememberedFonts(state, answers));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->state, state);
  EXPECT_EQ(parsed->paths, std::vector<std::string>{"/etc/x y"});
  answers.erase({"tab\tface", 400, 1252});
  ASSERT_EQ(parsed->answers.size(), answers.size());
  for (const auto& [key, file] : answers) {
    const auto found = parsed->answers.find(key);
    ASSERT_NE(found, parsed->answers.end()) << std::get<0>(key);
    ASSERT_EQ(found->second.has_value(), file.has_value()) << std::get<0>(key);
    if (file) {
      EXPECT_EQ(found->second->path, file->path);
      EXPECT_EQ(found->second->index, file->index);
    }
  }
}

TEST(RememberedFonts, MalformedFilesAreNotUsed) {
  const std::string head = "makecover-fonts 1\npath\t-\t/x\n";
  const char* const bad[] = {
      "",
      "makecover-fonts 2\n",
      "makecover-fonts 1",                                    // no line end
      "makecover-fonts 1\r\npath\t-\t/x\n",                   // not our line ends
      "makecover-fonts 1\npath\t-\t/x",                       // cut short
      "makecover-fonts 1\nfont\tarial\t700\t0\n",             // no such line
      "makecover-fonts 1\npath\t-\n",                         // no path
      "makecover-fonts 1\npath\t-\t\n",                       // empty path
      "makecover-fonts 1\nenv\n",                             // no name
      "makecover-fonts 1\nface\tarial\t700\t1252\t0\n",       // no file
      "makecover-fonts 1\nface\tarial\t700\t1252\t0\t\n",     // empty file
      "makecover-fonts 1\nface\tarial\t1001\t1252\t0\t/f\n",  // weight out of range
      "makecover-fonts 1\nface\tarial\t-1\t1252\t0\t/f\n",
      "makecover-fonts 1\nface\tarial\t700\t70000\t0\t/f\n",  // code page out of range
      "makecover-fonts 1\nface\tarial\t700\t1252\t-2\t/f\n",  // negative index
      "makecover-fonts 1\nface\tarial\t7OO\t1252\t0\t/f\n",   // not a number
      "makecover-fonts 1\nface\tarial\t 700\t1252\t0\t/f\n",
      "makecover-fonts 1\nface\tarial\t99999999999999999999\t1252\t0\t/f\n",
      "makecover-fonts 1\nnone\tarial\t700\n",
      "makecover-fonts 1\nnone\tarial\t700\t1252\textra\n",
  };
  for (const char* text : bad) {
    EXPECT_FALSE(px::ParseRememberedFonts(text)) << text;
  }
  EXPECT_TRUE(px::ParseRememberedFonts(head + "none\tarial\t700\t1252\n"));
}

class RememberedLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    px::ReleaseFontMatches();
    const auto real = px::MatchFontFile(kArialBold);
    ASSERT_TRUE(real);
    real_ = real->path;
    ASSERT_TRUE(fs::is_regular_file(Cache()));
    px::ReleaseFontMatches();
  }
  void TearDown() override { px::ReleaseFontMatches(); }

  fs::path Cache() const { return root_ / "fonts.cache"; }

  // The remembered file with the answer for Arial bold pointed at kFake and `extra` appended.
  void Fake(const std::string& extra = "") {
    std::string text = mctest::ReadWholeFile(Cache());
    const std::string answer = "\t" + real_ + "\n";
    const std::size_t at = text.find(answer);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, answer.size(), std::string("\t").append(kFake).append("\n"));
    std::ofstream(Cache(), std::ios::binary | std::ios::trunc) << text << extra;
  }

  std::string Looked() {
    px::ReleaseFontMatches();
    const auto found = px::MatchFontFile(kArialBold);
    return found ? found->path : "";
  }

  mctest::TempRoot root_;
  std::string real_;
};

TEST_F(RememberedLookup, LaterRunsUseTheRememberedAnswerWhileTheStateHolds) {
  Fake();
  EXPECT_EQ(Looked(), kFake);
  // Another request is looked up and added; the remembered answer stays.
  EXPECT_TRUE(px::MatchFontFile({"Arial", 400, 1252}));
  EXPECT_EQ(Looked(), kFake);
  // A root of its own remembers its own answers.
  {
    mctest::TempRoot other;
    EXPECT_EQ(Looked(), real_);
  }
}

TEST_F(RememberedLookup, AChangedStateLooksUpAgain) {
  const fs::path appearing = root_ / "fonts-to-come";
  struct Case {
    const char* what;
    std::string extra;             // added to the remembered file
    std::function<void()> change;  // then done before the lookup
  } const cases[] = {
      {"a watched folder that was absent appears", "path\t-\t" + appearing.string() + "\n",
       [&] { fs::create_directory(appearing); }},
      {"a watched file changes its stamp", "path\t1:2:3:4.5:6.7\t" + Cache().string() + "\n",
       [] {}},
      {"a variable fontconfig reads changes", "", [] { ::setenv("FC_LANG", "de", 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(appearing);
    Fake(c.extra);
    ASSERT_EQ(mctest::ReadWholeFile(Cache()).find(real_), std::string::npos);
    c.change();
    EXPECT_EQ(Looked(), real_);
    ::unsetenv("FC_LANG");
    // Looked up again and written anew, with the state as it is now.
    EXPECT_NE(mctest::ReadWholeFile(Cache()).find(real_), std::string::npos);
  }
}

TEST_F(RememberedLookup, UnusableFilesFallBackToFontconfig) {
  struct Case {
    const char* what;
    std::function<void()> make;
  } const cases[] = {
      {"a folder", [&] { fs::create_directory(Cache()); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(Cache().c_str(), 0600), 0); }},
      {"too large",
       [&] { std::ofstream(Cache()) << std::string(px::kMaxRememberedFontBytes + 1, '\n'); }},
      {"garbage", [&] { std::ofstream(Cache()) << "makecover-fonts 1\n\xff\xfe\t\t\n"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Cache());
    c.make();
    EXPECT_EQ(Looked(), real_);
  }
}

}  // namespace
