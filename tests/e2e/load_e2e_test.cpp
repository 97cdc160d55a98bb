// Many runs of the built program at once: 50 runs for 5 printers started together, several
// rounds. Each run spools into a temporary folder of its own (TMPDIR), so that what it left
// shows whether it took its printer's guard: nothing, or every page of its job, each whole.
// For each printer the runs that printed never overlap, and afterwards the guards are free and
// the hive is sound. makecover-reg sets values meanwhile (each commit flushed, the log folded
// when it closes last), among the runs that leave theirs in the log: every value it set is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/job_file.h"
#include "tests/support/registry_tool.h"
#include "tests/support/running_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPrinters = 5;
constexpr int kRunsPerRound = 50;
constexpr int kRounds = 3;
constexpr int kPagesPerJob = 3;
constexpr int kSettingsPerRound = 4;
constexpr char kSettingsKey[] = "HKCU\\SoftWare\\ORVEL\\Settings";

struct Span {
  fs::file_time_type begin, end;
};

std::string Printer(int index) { return "Fax" + std::to_string(index + 1); }

std::string Setting(int round, int k) {
  return "Setting" + std::to_string(round) + "_" + std::to_string(k);
}

// The span of a run that printed: from its first name's creation to its last page's rename.
Span SpanOf(const std::vector<fs::path>& names, const std::vector<fs::path>& pages) {
  Span span{fs::last_write_time(names.front()), fs::last_write_time(pages.front())};
  for (const fs::path& n : names) span.begin = std::min(span.begin, fs::last_write_time(n));
  for (const fs::path& p : pages) span.end = std::max(span.end, fs::last_write_time(p));
  return span;
}

TEST(LoadE2e, SimultaneousRunsForSeveralPrintersKeepEachPrinterToOneRunAtATime) {
  mctest::TempRoot root;
  mctest::Job job;
  job.receivers_on = 1;
  job.page_per_receiver = 1;
  job.receiver_count = kPagesPerJob;
  for (int p = 0; p < kPrinters; ++p) {
    mctest::AddPrinter(root.path(), Printer(p), "records");
    mctest::WriteBytes(root / "AppData" / (Printer(p) + "-FAX_INFO.dat"), job.Bytes());
  }
  std::vector<std::vector<Span>> spans(kPrinters);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<fs::path> folders;
    std::vector<std::unique_ptr<mctest::RunningProgram>> runs;
    std::vector<std::unique_ptr<mctest::RunningProgram>> settings;
    for (int i = 0; i < kRunsPerRound; ++i) {
      folders.push_back(root / ("runs/" + std::to_string(round) + "-" + std::to_string(i)));
      fs::create_directories(folders.back());
      mctest::RunOptions options;
      options.environment = {"TMPDIR=" + folders.back().string() + "/"};
      runs.push_back(std::make_unique<mctest::RunningProgram>(
          "makecover", std::vector<std::string>{Printer(i % kPrinters) + "!VZ 5220DX (FAX) Driver"},
          options));
      if (i % (kRunsPerRound / kSettingsPerRound) == 0 &&
          settings.size() < static_cast<std::size_t>(kSettingsPerRound)) {
        settings.push_back(std::make_unique<mctest::RunningProgram>(
            "makecover-reg",
            std::vector<std::string>{"add", kSettingsKey, "/v",
                                     Setting(round, static_cast<int>(settings.size())), "/t",
                                     "REG_BINARY", "/d", "0" + std::to_string(round), "/f"}));
      }
    }
    for (const auto& run : runs) EXPECT_EQ(run->Wait().exit_code, 0);
    for (const auto& set : settings) {
      const mctest::ProgramResult r = set->Wait();
      EXPECT_EQ(r.exit_code, 0) << r.err;
    }

    std::vector<int> printed(kPrinters, 0);
    for (int i = 0; i < kRunsPerRound; ++i) {
      const std::vector<fs::path> names = mctest::FilesEndingWith(folders[i], ".tmp");
      const std::vector<fs::path> pages = mctest::FilesEndingWith(folders[i], ".tmp1");
      EXPECT_TRUE(mctest::FilesEndingWith(folders[i], ".part").empty()) << folders[i];
      if (names.empty() && pages.empty()) continue;  // refused: its printer's run was under way
      EXPECT_EQ(names.size(), static_cast<std::size_t>(kPagesPerJob)) << folders[i];
      ASSERT_EQ(pages.size(), names.size()) << folders[i];
      for (const fs::path& page : pages) EXPECT_TRUE(mctest::WholeRecordsPage(page)) << page;
      spans[i % kPrinters].push_back(SpanOf(names, pages));
      ++printed[i % kPrinters];
    }
    for (int p = 0; p < kPrinters; ++p) EXPECT_GE(printed[p], 1) << Printer(p);
  }
  for (int p = 0; p < kPrinters; ++p) {
    SCOPED_TRACE(Printer(p));
    std::vector<Span>& s = spans[p];
    std::sort(s.begin(), s.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < s.size(); ++i) EXPECT_GE(s[i].begin, s[i - 1].end);
    const std::string key = "HKCU\\SoftWare\\ORVEL\\" + Printer(p);
    EXPECT_EQ(mctest::QueryValue("DoingCP", key), "00");
    EXPECT_EQ(mctest::QueryValue("CurrentCoverPageFilesName", key), std::string(520, '0'));
  }
  for (int round = 0; round < kRounds; ++round) {
    for (int k = 0; k < kSettingsPerRound; ++k) {
      EXPECT_EQ(mctest::QueryValue(Setting(round, k), kSettingsKey), "0" + std::to_string(round))
          << Setting(round, k);
    }
  }
  EXPECT_EQ(mctest::RunProgram("makecover-reg", {"check"}).out, "ok\n");
}

}  // namespace
