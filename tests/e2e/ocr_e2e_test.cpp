// A whole cover page as a reader sees it: the built program prints a job written by makecover-job
// on a PNG printer, and OCR (tesseract) reads the page back: the title, the comment, the receiver,
// the labelled sender lines and the date line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

constexpr char kTesseract[] = "/usr/bin/tesseract";

TEST(OcrE2e, ThePageReadsBackWithEveryBlock) {
  ASSERT_TRUE(fs::exists(kTesseract))
      << "tesseract-ocr is not installed (scripts/deps.sh installs it)";
  const mctest::TempRoot root;
  {
    std::ofstream ini(root / "printers.ini");
    ini << "[Fax1]\nDriver=VZ 5220DX (FAX) Driver\nFormat=png\n";
    std::ofstream system(root / "system.ini");
    system << "[System]\nLocale=en-US\n";
  }
  // A fixed clock, so the date line is known.
  ::setenv("MAKECOVER_TEST_LOCAL_TIME", "2026-12-31 05:03:09", 1);
  const mctest::ProgramResult job = mctest::RunProgram(
      "makecover-job",
      {"write", "--printer", "Fax1", "--paper", "A4", "--resolution", "200", "--style", "2",
       "--sender-name", "Ada Lovelace", "--sender-company", "Analytical Engines Ltd",
       "--sender-phone", "+44 20 7946 0000", "--comment", "Please find the quotation attached.",
       "--receiver", "Charles Babbage=+44 20 7946 0001"});
  ASSERT_EQ(job.exit_code, 0) << job.err;
  const mctest::ProgramResult run =
      mctest::RunProgram("makecover", {"Fax1!VZ", "5220DX", "(FAX)", "Driver"});
  ::unsetenv("MAKECOVER_TEST_LOCAL_TIME");
  ASSERT_EQ(run.exit_code, 0);

  const std::vector<fs::path> pages = mctest::FilesEndingWith(root / "Temp", ".tmp1");
  ASSERT_EQ(pages.size(), 1u);
  // One thread: tesseract's OpenMP threads, each spinning for the others, take minutes on a
  // machine whose every core is busy (as when the test steps run at once).
  mctest::RunOptions one_thread;
  one_thread.environment = {"OMP_THREAD_LIMIT=1"};
  const mctest::ProgramResult ocr =
      mctest::RunProgram(kTesseract, {pages[0].string(), "-"}, one_thread);
  ASSERT_EQ(ocr.exit_code, 0) << ocr.err;
  for (const char* expected :
       {"TELEFAX", "Please find the quotation attached.", "Name: Charles Babbage",
        "Fax: +44 20 7946 0001", "Name: Ada Lovelace", "Company: Analytical Engines Ltd",
        "Phone: +44 20 7946 0000", "Date: 12/31/2026 5:03:09 AM"}) {
    EXPECT_NE(ocr.out.find(expected), std::string::npos) << expected << " not in:\n" << ocr.out;
  }
}

}  // namespace
