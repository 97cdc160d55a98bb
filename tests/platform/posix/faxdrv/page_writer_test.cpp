// The page writers under a file-size limit: a write that fails anywhere in a job reaches the
// writer's own results, so the job file is never committed as if it were whole.
#include "platform/posix/faxdrv/page_writer.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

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
  bool pages_written = false;  // Record and WritePage both succeeded
  bool finished = false;       // Finish
  bool committed = false;      // the job file's Commit
};

// One job of one page (a white page with a black bar, 400 x 400 pixels) to `target`, under a
// limit of `limit` bytes.
JobResult WriteJob(PageFormat format, const std::string& target, rlim_t limit) {
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 400);
  cairo_t* cr = cairo_create(page);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, 40, 40, 320, 60);
  cairo_fill(cr);
  cairo_destroy(cr);

  JobResult result;
  {
    FileSizeLimit guard(limit);
    std::unique_ptr<plat::posix::SafeOutputFile> file = plat::posix::SafeOutputFile::Create(target);
    if (file != nullptr) {
      std::unique_ptr<plat::posix::PageWriter> writer = plat::posix::MakePageWriter(format, *file);
      const nlohmann::json record = {{"op", "StartDoc"}, {"output", target}};
      plat::posix::PageGeometry geometry{400, 400, 200, 200, 1};
      result.pages_written = writer->Record(record);
      result.pages_written = writer->WritePage(page, geometry) && result.pages_written;
      result.finished = writer->Finish();
      writer.reset();
      if (!result.pages_written || !result.finished) file->Fail();
      result.committed = file->Commit();
    }
  }
  cairo_surface_destroy(page);
  return result;
}

TEST(PageWriterTest, AJobCutShortByTheFileSizeLimitIsNeverCommitted) {
  const struct {
    const char* what;
    PageFormat format;
    // libtiff writes through a descriptor of its own: only the writer sees its failures.
    bool finish_reports_it;
  } kCases[] = {
      {"tiff-g4", PageFormat::kTiffG4, true},
      {"tiff-g3", PageFormat::kTiffG3, true},
      {"png", PageFormat::kPng, false},
      {"records", PageFormat::kRecords, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    const fs::path target = root / "job";

    const JobResult whole = WriteJob(c.format, target.string(), RLIM_INFINITY);
    ASSERT_TRUE(whole.pages_written && whole.finished && whole.committed);
    const auto size = fs::file_size(target);
    fs::remove(target);

    // The limit cuts the job well inside its first page.
    const JobResult cut = WriteJob(c.format, target.string(), size / 4);
    EXPECT_FALSE(cut.pages_written);
    if (c.finish_reports_it) {
      EXPECT_FALSE(cut.finished);
    }
    EXPECT_FALSE(cut.committed);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 0);
  }
}

}  // namespace
