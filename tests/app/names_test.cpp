// The names start-up derives from the command-line tail and the program path.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/command_tail.h"
#include "app/driver_model_table.h"
#include "app/template_path.h"
#include "tests/app/tail_cases.h"

namespace mctest {
void PrintTo(const TailCase& c, std::ostream* os) { *os << '"' << c.tail << '"'; }
}  // namespace mctest

namespace mc {
namespace {

using mctest::TailCase;

class TailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(TailTest, GivesPrinterDriverAndLibrary) {
  const TailCase& c = GetParam();
  std::string tail = c.tail;
  char driver[kDriverNameSize];
  EXPECT_TRUE(DriverNameFromTail(tail.data(), driver));
  EXPECT_STREQ(driver, c.driver);
  char library[kLabelLibraryNameSize];
  LabelLibraryFileName(driver, library);
  EXPECT_STREQ(library, c.library);
  EXPECT_STREQ(PrinterNameFromTail(tail.data()), c.printer);
}

INSTANTIATE_TEST_SUITE_P(Tails, TailTest, ::testing::ValuesIn(mctest::kTailCases));

TEST(DriverName, LongerThanItsBufferIsReportedAndMatchesNoRow) {
  std::string tail = "P!" + std::string(300, 'd');
  char driver[kDriverNameSize];
  EXPECT_FALSE(DriverNameFromTail(tail.data(), driver));
  EXPECT_EQ(std::string(driver).size(), kDriverNameSize - 1);
  EXPECT_STREQ(LabelLibraryPrefix(driver), "QEVB");
  std::string exact = "P!" + std::string(kDriverNameSize - 1, 'd');
  EXPECT_TRUE(DriverNameFromTail(exact.data(), driver));
}

struct PathCase {
  const char* module;
  const char* template_path;  // null: cannot be formed
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.module << '"'; }

class TemplatePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(TemplatePathTest, IsTheIniBesideTheProgram) {
  const PathCase& c = GetParam();
  char out[kPathSize] = "junk";
  const bool formed = TemplatePathFor(c.module, out);
  if (c.template_path == nullptr) {
    EXPECT_FALSE(formed);
    EXPECT_STREQ(out, "");
  } else {
    EXPECT_TRUE(formed);
    EXPECT_STREQ(out, c.template_path);
  }
}

const std::string kLongBase(32, 'b');
const std::string kFitBase(31, 'b');
const std::string kLongFolder = "/" + std::string(255, 'f');
const std::string kFitBaseModule = "C:\\x\\" + kFitBase + ".exe";
const std::string kFitBaseTemplate = "C:\\x\\" + kFitBase + ".INI";
const std::string kLongBaseModule = "C:\\x\\" + kLongBase + ".exe";
const std::string kLongFolderModule = kLongFolder + "/makecover";

INSTANTIATE_TEST_SUITE_P(
    Paths, TemplatePathTest,
    ::testing::Values(PathCase{"C:\\Apps\\cover.exe", "C:\\Apps\\cover.INI"},
                      PathCase{"/opt/makecover/bin/makecover", "/opt/makecover/bin/makecover.INI"},
                      PathCase{"C:\\a.b\\prog.x.exe", "C:\\a.b\\prog.x.INI"},
                      PathCase{"cover.exe", "cover.INI"},
                      PathCase{"C:\\Apps\\cover.longext12", nullptr},
                      PathCase{kFitBaseModule.c_str(), kFitBaseTemplate.c_str()},
                      PathCase{kLongBaseModule.c_str(), nullptr},
                      PathCase{kLongFolderModule.c_str(), nullptr}));

}  // namespace
}  // namespace mc
