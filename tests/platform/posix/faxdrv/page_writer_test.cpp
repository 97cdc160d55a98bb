// The page writers under a file-size limit: a write that fails anywhere in a job reaches the
// writer's own results, so the job file is never committed as if it were whole. The records
// format's writer and the records it keeps.
#include "platform/posix/faxdrv/page_writer.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/temp_root.h"

namespace {

using plat::posix::PageFormat;
namespace fs = std::filesystem;

// Lowers this process's RLIMIT_FSIZE with SIGXFSZ ignored (a write past the limit then fails
// with EFBIG), and puts both back when it goes out of scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_limit_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, old_limit_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_limit_{};
  void (*old_handler_)(int) = SIG_DFL;
};

struct JobResult {
  bool pages_written = false;  // the page (and for records, the record before it) written
  bool finished = false;       // Finish
  bool committed = false;      // the job file's Commit
};

// One job of one page (a white page with a black bar, 400 x 400 pixels) to `target`, under a
// limit of `limit` bytes.
JobResult WriteJob(const plat::posix::PrinterInfo& printer, const std::string& target,
                   rlim_t limit) {
  JobResult result;
  FileSizeLimit guard(limit);
  std::unique_ptr<plat::posix::SafeOutputFile> file = plat::posix::SafeOutputFile::Create(target);
  if (file == nullptr) return result;
  const plat::posix::PageGeometry geometry{400, 400, 200, 200, 1};
  plat::posix::PageSurfaces surfaces;
  std::unique_ptr<plat::posix::PageWriter> writer =
      plat::posix::MakePageWriter(printer, geometry, *file, surfaces);
  if (plat::posix::JobRecords* records = writer->Records()) {
    records->Add({{"op", "StartDoc"}, {"output", target}});
  }
  cairo_surface_t* page = writer->BeginPage();
  if (page != nullptr) {
    cairo_t* cr = cairo_create(page);
    cairo_rectangle(cr, 40, 40, 320, 60);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  result.pages_written = page != nullptr && writer->EndPage();
  result.finished = writer->Finish();
  writer.reset();
  if (!result.pages_written || !result.finished) file->Fail();
  result.committed = file->Commit();
  return result;
}

TEST(PageWriterTest, AJobCutShortByTheFileSizeLimitIsNeverCommitted) {
  const struct {
    const char* what;
    PageFormat format;
    bool colour;
    // cairo's PostScript surface keeps its pages until the document is finished.
    bool page_reports_it;
    // A fax TIFF goes to the file page by page past the job file's own writes, and cairo's
    // vector surfaces write the rest of their document as they finish: the writer sees those.
    bool finish_reports_it;
  } kCases[] = {
      {"tiff-g4", PageFormat::kTiffG4, false, true, true},
      // A Class F file is written whole when it is finished (its pages carry the page count).
      {"tiff-g3", PageFormat::kTiffG3, false, false, true},
      {"g3", PageFormat::kG3, false, true, false},
      {"png", PageFormat::kPng, false, true, false},
      {"colour png", PageFormat::kPng, true, true, false},
      {"pdf", PageFormat::kPdf, false, true, true},
      {"ps", PageFormat::kPs, false, false, true},
      {"records", PageFormat::kRecords, false, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    const fs::path target = root / "job";
    plat::posix::PrinterInfo printer;
    printer.format = c.format;
    printer.offers_color = c.colour;

    const JobResult whole = WriteJob(printer, target.string(), RLIM_INFINITY);
    ASSERT_TRUE(whole.pages_written && whole.finished && whole.committed);
    const auto size = fs::file_size(target);
    fs::remove(target);

    // The limit cuts the job well inside its first page.
    const JobResult cut = WriteJob(printer, target.string(), size / 4);
    if (c.page_reports_it) {
      EXPECT_FALSE(cut.pages_written);
    }
    if (c.finish_reports_it) {
      EXPECT_FALSE(cut.finished);
    }
    EXPECT_FALSE(cut.committed);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 0);
  }
}

}  // namespace

// The records format's writer alone keeps records: each a JSON line after the ones before it,
// text that is not UTF-8 replaced; a record lost (never built) or not written leaves the job
// not whole, and its EndPage and Finish fail.
TEST(PageWriterTest, TheRecordsWriterWritesEachRecordAsALineAndALostOneFailsTheJob) {
  for (const PageFormat format : {PageFormat::kTiffG4, PageFormat::kTiffG3, PageFormat::kG3,
                                  PageFormat::kPng, PageFormat::kPdf, PageFormat::kPs}) {
    mctest::TempRoot root;
    std::unique_ptr<plat::posix::SafeOutputFile> file =
        plat::posix::SafeOutputFile::Create((root / "job").string());
    ASSERT_NE(file, nullptr);
    plat::posix::PrinterInfo printer;
    printer.format = format;
    plat::posix::PageSurfaces surfaces;
    const plat::posix::PageGeometry geometry{40, 40, 200, 200, 1};
    EXPECT_EQ(plat::posix::MakePageWriter(printer, geometry, *file, surfaces)->Records(), nullptr)
        << static_cast<int>(format);
  }
  const struct {
    const char* what;
    bool lose;
    bool whole;
  } kCases[] = {{"every record", false, true}, {"one record lost", true, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    const fs::path target = root / "job";
    std::unique_ptr<plat::posix::SafeOutputFile> file =
        plat::posix::SafeOutputFile::Create(target.string());
    ASSERT_NE(file, nullptr);
    plat::posix::PrinterInfo printer;
    printer.format = PageFormat::kRecords;
    plat::posix::PageSurfaces surfaces;
    const plat::posix::PageGeometry geometry{40, 40, 200, 200, 1};
    std::unique_ptr<plat::posix::PageWriter> writer =
        plat::posix::MakePageWriter(printer, geometry, *file, surfaces);
    plat::posix::JobRecords* records = writer->Records();
    ASSERT_NE(records, nullptr);
    records->Add({{"op", "StartDoc"}, {"docName", "caf\xE9"}});
    if (c.lose) records->Lose();
    ASSERT_NE(writer->BeginPage(), nullptr);
    records->Add({{"op", "EndPage"}});
    EXPECT_EQ(writer->EndPage(), c.whole);
    EXPECT_EQ(writer->Finish(), c.whole);
    writer.reset();
    if (!c.whole) continue;
    ASSERT_TRUE(file->Commit());
    EXPECT_EQ(mctest::ReadWholeFile(target),
              "{\"docName\":\"caf\xEF\xBF\xBD\",\"op\":\"StartDoc\"}\n{\"op\":\"EndPage\"}\n");
  }
}

namespace {

// This process's write calls so far (syscw of /proc/self/io); -1 when it cannot be read.
long long WriteCalls() {
  std::istringstream io(mctest::ReadWholeFile("/proc/self/io"));
  for (std::string name; io >> name;) {
    long long value = 0;
    io >> value;
    if (name == "syscw:") return value;
  }
  return -1;
}

// A page's file is written in few writes: a fax TIFF page in one, a pdf or ps page a buffer of
// 64 KiB at a time, however many pieces cairo hands out (its PostScript surface also writes its
// pages to a temporary file of its own through stdio, 4 KiB a write: fewer than 64 in all).
TEST(PageWriterTest, AOnePageJobReachesItsFileInAFewWrites) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer makes write calls of its own";
#endif
  if (WriteCalls() < 0) GTEST_SKIP() << "/proc/self/io cannot be read";
  const struct {
    const char* what;
    PageFormat format;
    bool one_write;
  } kCases[] = {
      {"tiff-g4", PageFormat::kTiffG4, true},
      {"tiff-g3", PageFormat::kTiffG3, true},
      {"pdf", PageFormat::kPdf, false},
      {"ps", PageFormat::kPs, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    const fs::path target = root / "job";
    std::unique_ptr<plat::posix::SafeOutputFile> file =
        plat::posix::SafeOutputFile::Create(target.string());
    ASSERT_NE(file, nullptr);
    plat::posix::PrinterInfo printer;
    printer.format = c.format;
    const plat::posix::PageGeometry geometry{1653, 2338, 200, 200, 1};
    plat::posix::PageSurfaces surfaces;
    std::unique_ptr<plat::posix::PageWriter> writer =
        plat::posix::MakePageWriter(printer, geometry, *file, surfaces);
    const long long before = WriteCalls();
    cairo_surface_t* page = writer->BeginPage();
    ASSERT_NE(page, nullptr);
    // Thousands of small shapes: a PostScript document of them is cairo's many pieces.
    cairo_t* cr = cairo_create(page);
    for (int k = 0; k < 3000; ++k) {
      cairo_rectangle(cr, 20 + (k * 37) % 1600, 20 + (k * 53) % 2300, 3 + k % 7, 2 + k % 5);
      cairo_fill(cr);
    }
    cairo_destroy(cr);
    ASSERT_TRUE(writer->EndPage());
    ASSERT_TRUE(writer->Finish());
    writer.reset();
    const long long writes = WriteCalls() - before;
    ASSERT_TRUE(file->Commit());
    const auto size = static_cast<long long>(fs::file_size(target));
    EXPECT_GT(size, 5'000);
    if (c.one_write) {
      EXPECT_EQ(writes, 1);
    } else {
      EXPECT_GE(writes, 1);
      EXPECT_LT(writes, 64) << size << " bytes";
    }
  }
}

}  // namespace
