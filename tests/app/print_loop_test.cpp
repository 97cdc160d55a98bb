// The print loop on the emulated printer, watched through a PlatformWrapper.
#include "app/print_loop.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/devmode_fields.h"
#include "platform/posix/base/unique_fd.h"
#include "platform/posix/posix_platform.h"
#include "render/page_metrics.h"
#include "store/program_key.h"
#include "store/registry_values.h"
#include "tests/support/job_file.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

constexpr char kFax1Key[] = "SoftWare\\ORVEL\\Fax1";

std::string PublishedName() {
  HeapBlock value = ReadBinaryValue(plat::HKEY_CURRENT_USER, kFax1Key, kCurrentCoverPageFilesName,
                                    kCoverPageFileNameSize);
  return std::string(reinterpret_cast<const char*>(value.get()),
                     strnlen(reinterpret_cast<const char*>(value.get()), kCoverPageFileNameSize));
}

bool PublishedIsAllZeros() {
  HeapBlock value = ReadBinaryValue(plat::HKEY_CURRENT_USER, kFax1Key, kCurrentCoverPageFilesName,
                                    kCoverPageFileNameSize);
  return std::all_of(value.get(), value.get() + kCoverPageFileNameSize,
                     [](std::uint8_t b) { return b == 0; });
}

// Watches the calls the loop makes.
struct Watch : plat::PlatformWrapper {
  using PlatformWrapper::PlatformWrapper;
  int dcs_created = 0, dcs_deleted = 0, docs = 0, pages = 0;
  std::vector<std::string> outputs;    // lpszOutput of each StartDocA
  std::vector<std::string> published;  // the registry value while each page runs
  std::vector<short> merged_color_in;  // dmColor handed to the merge
  bool fail_open = false;
  plat::LONG settings_size = 0;                    // 0: the driver's own answer
  bool merge_loses_width = false;                  // a driver that answers without a paper width
  std::vector<int> refuse_doc_on, refuse_page_on;  // pages (from 1) whose StartDocA/StartPage fail
  std::vector<std::string> calls;  // "name" for each new temporary name, then the print calls
  std::vector<bool> cleared_before_name;  // the published value was all zeros at each new name

  static bool Has(const std::vector<int>& pages, int page) {
    return std::find(pages.begin(), pages.end(), page) != pages.end();
  }

  plat::BOOL OpenPrinterA(plat::LPCSTR n, plat::HANDLE* h, void* d) override {
    if (fail_open) return plat::FALSE;
    return PlatformWrapper::OpenPrinterA(n, h, d);
  }
  plat::LONG DocumentPropertiesA(plat::HWND w, plat::HANDLE p, plat::LPCSTR n, plat::DEVMODEA* o,
                                 const plat::DEVMODEA* i, plat::DWORD m) override {
    if (m == 0 && settings_size != 0) return settings_size;
    if (i != nullptr) merged_color_in.push_back(i->dmColor);
    const plat::LONG result = PlatformWrapper::DocumentPropertiesA(w, p, n, o, i, m);
    if (i != nullptr && merge_loses_width) o->dmPaperWidth = 0;
    return result;
  }
  plat::HDC CreateDCA(plat::LPCSTR d, plat::LPCSTR v, plat::LPCSTR o,
                      const plat::DEVMODEA* i) override {
    plat::HDC dc = PlatformWrapper::CreateDCA(d, v, o, i);
    if (dc != nullptr) ++dcs_created;
    return dc;
  }
  plat::BOOL DeleteDC(plat::HDC dc) override {
    ++dcs_deleted;
    return PlatformWrapper::DeleteDC(dc);
  }
  plat::UINT GetTempFileNameA(plat::LPCSTR p, plat::LPCSTR x, plat::UINT u,
                              plat::LPSTR out) override {
    calls.push_back("name");
    cleared_before_name.push_back(PublishedIsAllZeros());
    return PlatformWrapper::GetTempFileNameA(p, x, u, out);
  }
  int StartDocA(plat::HDC dc, const plat::DOCINFOA* d) override {
    ++docs;
    calls.push_back("StartDoc");
    outputs.push_back(d->lpszOutput != nullptr ? d->lpszOutput : "");
    EXPECT_STREQ(d->lpszDocName, "MAKE COVER PAGE");
    EXPECT_EQ(d->cbSize, static_cast<int>(sizeof(plat::DOCINFOA)));
    EXPECT_EQ(d->lpszDatatype, nullptr);
    if (Has(refuse_doc_on, docs)) return plat::SP_ERROR;
    return PlatformWrapper::StartDocA(dc, d);
  }
  int StartPage(plat::HDC dc) override {
    ++pages;
    calls.push_back("StartPage");
    published.push_back(PublishedName());
    if (Has(refuse_page_on, pages)) return 0;
    return PlatformWrapper::StartPage(dc);
  }
  int EndPage(plat::HDC dc) override {
    calls.push_back("EndPage");
    return PlatformWrapper::EndPage(dc);
  }
  int EndDoc(plat::HDC dc) override {
    calls.push_back("EndDoc");
    return PlatformWrapper::EndDoc(dc);
  }
};

class PrintLoopTest : public ::testing::Test {
 protected:
  void AddFax1(const std::string& extra = "") {
    mctest::AddPrinter(root_.path(), "Fax1", "records", extra);
    root_.Reload();
  }

  // Runs the loop on a run of `job` for the printer Fax1 under `watch`; the run is kept in run_.
  void Run(const mctest::Job& job, Watch& watch, PageOutputs* outputs = nullptr) {
    const std::vector<std::uint8_t> bytes = job.Bytes();
    run_ = std::make_unique<CoverRun>();
    run_->job =
        JobRecord(std::span<const std::uint8_t, kJobSettingsSize>(bytes.data(), bytes.size()));
    run_->printer_name = "Fax1";
    ASSERT_TRUE(FormProgramKey("Fax1", run_->program_key));
    plat::ScopedPlatform scoped(watch);
    SpoolFilesPublished published(run_->program_key);
    RunPrintLoop(*run_, outputs != nullptr ? *outputs : published);
  }
  // The printer set up for the run of the last Run under `watch`, as the loop sets it up.
  std::optional<PageSetUp> SetUp(Watch& watch) const {
    plat::ScopedPlatform scoped(watch);
    return SetUpPrinter(*run_);
  }

  std::vector<fs::path> TempFiles(const std::string& suffix) const {
    return mctest::FilesEndingWith(root_ / "Temp", suffix);
  }

  // The records of the print job itself (StartDoc, StartPage, EndPage, EndDoc) in a spooled page
  // file; what the renderer drew between them is left out.
  static std::vector<nlohmann::json> Records(const fs::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json record = nlohmann::json::parse(line);
      const std::string op = record["op"];
      if (op == "StartDoc" || op == "StartPage" || op == "EndPage" || op == "EndDoc") {
        records.push_back(std::move(record));
      }
    }
    return records;
  }

  mctest::TempRoot root_;
  std::unique_ptr<CoverRun> run_;
};

TEST_F(PrintLoopTest, WorkedMetricsReachThePage) {
  struct Case {
    std::int16_t orientation, resolution;
    int width, height, columns, pen_unit;
  };
  const Case cases[] = {{1, 200, 1653, 2338, 101, 2},
                        {2, 200, 2338, 1653, 130, 2},
                        {0, 200, 2338, 1653, 130, 2},
                        {1, 392, 1620, 2291, 101, 2},
                        {1, 98, 810, 1145, 101, 1}};
  AddFax1();
  for (const Case& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation) + " at " +
                 std::to_string(c.resolution));
    mctest::Job job;
    job.orientation = c.orientation;
    job.y_resolution = c.resolution;
    Watch watch(plat::Current());
    Run(job, watch);
    Watch again(plat::Current());
    const std::optional<PageSetUp> setup = SetUp(again);
    ASSERT_TRUE(setup.has_value());
    const PageMetrics& m = setup->metrics;
    EXPECT_EQ(m.PageWidth, c.width);
    EXPECT_EQ(m.PageHeight, c.height);
    EXPECT_EQ(m.Columns, c.columns);
    EXPECT_EQ(m.PenUnit, c.pen_unit);
    ASSERT_EQ(watch.outputs.size(), 1u);
    const std::vector<nlohmann::json> records = Records(fs::path(watch.outputs[0]));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["op"], "StartDoc");
    EXPECT_EQ(records[0]["docName"], "MAKE COVER PAGE");
    EXPECT_EQ(records[1]["op"], "StartPage");
    EXPECT_EQ(records[1]["width"], c.width);
    EXPECT_EQ(records[1]["height"], c.height);
    EXPECT_EQ(records[3]["op"], "EndDoc");
  }
}

TEST_F(PrintLoopTest, ColourIsAskedForOnlyWhenTheDriverReportsIt) {
  for (const bool colour : {true, false}) {
    mctest::TempRoot root;
    mctest::AddPrinter(root.path(), "Fax1", "records", colour ? "Color=1\n" : "Color=0\n");
    root.Reload();
    Watch watch(plat::Current());
    Run(mctest::Job{}, watch);
    ASSERT_EQ(watch.merged_color_in.size(), 1u);
    EXPECT_EQ(watch.merged_color_in[0], colour ? plat::DMCOLOR_COLOR : plat::DMCOLOR_MONOCHROME);
  }
}

TEST_F(PrintLoopTest, APagePerReceiverIsItsOwnJobWithItsOwnPublishedName) {
  AddFax1();
  mctest::Job job;
  job.receivers_on = 1;
  job.page_per_receiver = 1;
  job.receiver_count = 3;
  Watch watch(plat::Current());
  Run(job, watch);
  EXPECT_EQ(watch.dcs_created, 1);
  EXPECT_EQ(watch.dcs_deleted, 1);
  ASSERT_EQ(watch.docs, 3);
  ASSERT_EQ(watch.published.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(watch.outputs[i], watch.published[i] + "1");
    EXPECT_EQ(fs::file_size(watch.published[i]), 0u) << "the published name stays empty";
    EXPECT_EQ(Records(watch.outputs[i]).size(), 4u);
  }
  EXPECT_NE(watch.published[0], watch.published[1]);
  EXPECT_NE(watch.published[1], watch.published[2]);
  EXPECT_TRUE(PublishedIsAllZeros());
  EXPECT_EQ(TempFiles(".tmp").size(), 3u);
  EXPECT_EQ(TempFiles(".tmp1").size(), 3u);
}

// A front end's pages go to the printer's port: no output name, no temporary file, nothing
// published; every page reaches the port whole, as its own job.
TEST_F(PrintLoopTest, PagesToThePrinterPortNeedNoNameAndPublishNothing) {
  AddFax1();
  const plat::posix::UniqueFd port_file(::memfd_create("port", MFD_CLOEXEC));
  ASSERT_GE(port_file.get(), 0);
  plat::posix::Machine machine = root_.machine();
  machine.ports = {{"Fax1", port_file.get()}};
  const plat::posix::ScopedMachine with_port(machine);
  mctest::Job job;
  job.receivers_on = 1;
  job.page_per_receiver = 1;
  job.receiver_count = 3;
  Watch watch(plat::Current());
  PrinterPort port;
  Run(job, watch, &port);
  ASSERT_EQ(watch.docs, 3);
  EXPECT_EQ(port.pages(), 3);
  EXPECT_EQ(watch.outputs, std::vector<std::string>(3, ""));
  EXPECT_EQ(std::count(watch.calls.begin(), watch.calls.end(), "name"), 0);
  EXPECT_TRUE(TempFiles(".tmp").empty());
  EXPECT_TRUE(TempFiles(".tmp1").empty());
  EXPECT_EQ(watch.published, std::vector<std::string>(3, "")) << "a name was published";
  const off_t size = ::lseek(port_file.get(), 0, SEEK_END);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ASSERT_EQ(::pread(port_file.get(), bytes.data(), bytes.size(), 0), size);
  std::size_t starts = 0;
  std::size_t ends = 0;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json record = nlohmann::json::parse(line);
    starts += record["op"] == "StartDoc" ? 1 : 0;
    ends += record["op"] == "EndDoc" ? 1 : 0;
  }
  EXPECT_EQ(starts, 3u);
  EXPECT_EQ(ends, 3u);
}

TEST_F(PrintLoopTest, PageCountFollowsBothSwitches) {
  struct Case {
    std::int16_t receivers_on, page_per_receiver, count;
    int jobs;
  };
  const Case cases[] = {{1, 1, 0, 0}, {1, 1, -2, 0}, {0, 1, 5, 1}, {1, 0, 5, 1}, {0, 0, 0, 1}};
  for (const Case& c : cases) {
    mctest::TempRoot root;
    mctest::AddPrinter(root.path(), "Fax1", "records");
    root.Reload();
    mctest::Job job;
    job.receivers_on = c.receivers_on;
    job.page_per_receiver = c.page_per_receiver;
    job.receiver_count = c.count;
    Watch watch(plat::Current());
    Run(job, watch);
    EXPECT_EQ(watch.docs, c.jobs);
    EXPECT_EQ(watch.dcs_created, 1) << "the device context is made even when no page follows";
    EXPECT_EQ(watch.dcs_deleted, 1);
  }
}

TEST_F(PrintLoopTest, NoPageWithoutPrinterSettingsOrPaperSize) {
  struct Case {
    const char* what;
    bool printer_listed, fail_open;
    plat::LONG settings_size;
    std::int16_t width, paper_size;
    bool merge_loses_width;
  };
  const Case cases[] = {
      {"printer not listed", false, false, 0, 2100, 9, false},
      {"open fails", true, true, 0, 2100, 9, false},
      {"settings size error", true, false, -1, 2100, 9, false},
      {"settings too small", true, false, 20, 2100, 9, false},
      {"no width from the job, the driver or the paper code", true, false, 0, 0, 256, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    if (c.printer_listed) mctest::AddPrinter(root.path(), "Fax1", "records");
    root.Reload();
    mctest::Job job;
    job.paper_width = c.width;
    job.paper_size = c.paper_size;
    Watch watch(plat::Current());
    watch.fail_open = c.fail_open;
    watch.settings_size = c.settings_size;
    watch.merge_loses_width = c.merge_loses_width;
    Run(job, watch);
    EXPECT_EQ(watch.dcs_created, 0);
    EXPECT_EQ(watch.docs, 0);
    EXPECT_FALSE(SetUp(watch).has_value());
  }
}

TEST_F(PrintLoopTest, AMissingWidthComesFromTheDriverElseThePaperCode) {
  AddFax1();
  struct Case {
    const char* what;
    std::int16_t paper_size;
    bool merge_loses_width;
    std::int16_t paper_width;
  };
  const Case cases[] = {
      {"the driver's answer (Letter)", 1, false, 2159},
      {"the paper code (Letter)", 1, true, 2159},
      {"the driver's answer (custom size keeps the printer's A4)", 256, false, 2100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mctest::Job job;
    job.paper_width = 0;
    job.paper_size = c.paper_size;
    job.paper_length = 2794;
    Watch watch(plat::Current());
    watch.merge_loses_width = c.merge_loses_width;
    Run(job, watch);
    EXPECT_EQ(watch.docs, 1);
    const std::optional<PageSetUp> setup = SetUp(watch);
    ASSERT_TRUE(setup.has_value());
    EXPECT_EQ(setup->paper_width, c.paper_width);
    EXPECT_EQ(setup->paper_length, 2794);
    EXPECT_EQ(setup->metrics.PageWidth, c.paper_width * 200 / 254);
    EXPECT_EQ(setup->metrics.PageHeight, 2794 * 200 / 254);
    // The run keeps the job as it came: the completed paper is the page set-up's.
    EXPECT_EQ(run_->settings().PaperWidth(), 0);
  }
}

TEST_F(PrintLoopTest, AFailedStartDocOrStartPageStillRunsTheWholePageAndTheNextOnes) {
  struct Case {
    const char* what;
    std::vector<int> refuse_doc_on, refuse_page_on;
  };
  const Case cases[] = {
      {"StartDocA fails on page 2", {2}, {}},
      {"StartPage fails on page 1", {}, {1}},
      {"both fail on every page", {1, 2, 3}, {1, 2, 3}},
  };
  const std::vector<std::string> one_page = {"name", "StartDoc", "StartPage", "EndPage", "EndDoc"};
  std::vector<std::string> three_pages;
  for (int i = 0; i < 3; ++i)
    three_pages.insert(three_pages.end(), one_page.begin(), one_page.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    mctest::AddPrinter(root.path(), "Fax1", "records");
    root.Reload();
    mctest::Job job;
    job.receivers_on = 1;
    job.page_per_receiver = 1;
    job.receiver_count = 3;
    Watch watch(plat::Current());
    watch.refuse_doc_on = c.refuse_doc_on;
    watch.refuse_page_on = c.refuse_page_on;
    Run(job, watch);
    EXPECT_EQ(watch.calls, three_pages);
    EXPECT_EQ(watch.cleared_before_name, std::vector<bool>(3, true));
    EXPECT_TRUE(PublishedIsAllZeros());
    ASSERT_EQ(watch.outputs.size(), 3u);
    ASSERT_EQ(watch.published.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      const std::string& output = watch.outputs[page - 1];
      EXPECT_EQ(output, watch.published[page - 1] + "1");
      // A job the spooler refused leaves no page file; one that was started is spooled.
      const bool started = !Watch::Has(c.refuse_doc_on, page);
      EXPECT_EQ(fs::exists(output), started);
      if (started) {
        const std::vector<nlohmann::json> records = Records(output);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.front()["op"], "StartDoc");
        EXPECT_EQ(records.back()["op"], "EndDoc");
        EXPECT_EQ(records.size(), Watch::Has(c.refuse_page_on, page) ? 2u : 4u);
      }
    }
    EXPECT_EQ(watch.dcs_deleted, 1);
  }
}

// GetTempFileNameA that fails, or makes a name of `length` characters.
struct OddNames : Watch {
  using Watch::Watch;
  std::size_t length = 0;
  plat::UINT GetTempFileNameA(plat::LPCSTR, plat::LPCSTR, plat::UINT, plat::LPSTR out) override {
    if (length == 0) return 0;
    std::memset(out, 'n', length);
    out[length] = '\0';
    return 1;
  }
};

TEST_F(PrintLoopTest, PrintingStopsAtANameThatCannotTakeTheSuffix) {
  AddFax1();
  for (const std::size_t length : {std::size_t{0}, std::size_t{259}}) {
    mctest::Job job;
    job.receivers_on = 1;
    job.page_per_receiver = 1;
    job.receiver_count = 2;
    OddNames watch(plat::Current());
    watch.length = length;
    Run(job, watch);
    EXPECT_EQ(watch.docs, 0) << "name length " << length;
    EXPECT_EQ(watch.dcs_deleted, 1);
    EXPECT_TRUE(PublishedIsAllZeros());
  }
}

TEST_F(PrintLoopTest, NoPageWithoutMemoryForTheSettings) {
  struct NoHeap : Watch {
    using Watch::Watch;
    void* HeapAlloc(plat::HANDLE, plat::DWORD, plat::SIZE_T) override { return nullptr; }
  } no_heap(plat::Current());
  AddFax1();
  Run(mctest::Job{}, no_heap);
  EXPECT_EQ(no_heap.dcs_created, 0);
  EXPECT_EQ(no_heap.docs, 0);
  EXPECT_FALSE(SetUp(no_heap).has_value());
  EXPECT_TRUE(TempFiles(".tmp").empty());
}

}  // namespace
}  // namespace mc
