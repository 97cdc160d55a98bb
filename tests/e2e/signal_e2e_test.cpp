// The built program ended by SIGTERM, SIGINT or SIGHUP in the middle of a job of many pages: it
// dies of that signal as it would without a handler, leaves no hidden part of the page it was
// writing, and every page under its name is whole; the next run takes the guard over.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "store/job_settings.h"
#include "store/record_bytes.h"
#include "tests/support/job_file.h"
#include "tests/support/registry_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/running_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

const std::string kTail = "Fax1!VZ 5220DX (FAX) Driver";

// A job of `pages` pages (a page per receiver), each with a comment.
std::vector<std::uint8_t> ManyPages(std::int16_t pages) {
  mctest::Job job;
  job.receivers_on = 1;
  job.page_per_receiver = 1;
  job.receiver_count = pages;
  std::vector<std::uint8_t> bytes = job.Bytes();
  mc::WriteInt16(bytes, mc::job::kCommentOn, 1);
  mc::WriteText(bytes, mc::job::kComment, "Quotation attached");
  return bytes;
}

TEST(SignalE2e, ASignalInThePageRemovesItsPartAndEndsTheRunByThatSignal) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    for (const int pages_before : {0, 3}) {
      SCOPED_TRACE(std::string(strsignal(signal_number)) + " after " +
                   std::to_string(pages_before) + " pages");
      const mctest::TempRoot root;
      mctest::AddPrinter(root.path(), "Fax1", "records");
      mctest::WriteBytes(root / "AppData" / "Fax1-FAX_INFO.dat", ManyPages(2000));
      mctest::RunningProgram run("makecover", {kTail});
      ASSERT_TRUE(run.started());
      // A page is being written while its part is there.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (std::chrono::steady_clock::now() < deadline &&
             (mctest::FilesEndingWith(root / "Temp", ".tmp1").size() <
                  static_cast<std::size_t>(pages_before) ||
              mctest::FilesEndingWith(root / "Temp", ".part").empty())) {
      }
      const mctest::ProgramResult ended = run.Signal(signal_number);
      EXPECT_EQ(ended.term_signal, signal_number) << "exit code " << ended.exit_code;
      EXPECT_EQ(mctest::FilesEndingWith(root / "Temp", ".part"), std::vector<fs::path>{});
      for (const fs::path& page : mctest::FilesEndingWith(root / "Temp", ".tmp1")) {
        EXPECT_TRUE(mctest::WholeRecordsPage(page)) << page;
      }
      // The guard is taken over by the next run.
      mctest::WriteBytes(root / "AppData" / "Fax1-FAX_INFO.dat", ManyPages(1));
      EXPECT_EQ(mctest::RunProgram("makecover", {kTail}).exit_code, 0);
      EXPECT_EQ(mctest::QueryValue("DoingCP"), "00");
    }
  }
}

}  // namespace
