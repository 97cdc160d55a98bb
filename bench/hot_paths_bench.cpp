// The hot paths of one cover page, each on its own: decoding the job record, reading the
// template's keys (as the renderer asks for them on every page), and rendering a whole page into
// its page file for each output format (the tiff-g4 figure less the records one is about the G4
// encoding and writing). Run: build/bench/hot_paths_bench (a release build gives the real
// figures); the page files go to a private root that is removed afterwards.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_platform.h"
#include "render/cover_run.h"
#include "render/page_metrics.h"
#include "render/render_cover_page.h"
#include "store/job_settings.h"
#include "store/narrow_text.h"
#include "store/record_encoder.h"

namespace {

namespace fs = std::filesystem;

// A private root with a printer of every format, removed at the end.
class BenchRoot {
 public:
  BenchRoot() {
    std::string pattern = (fs::temp_directory_path() / "makecover-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    std::ofstream printers(path_ / "printers.ini");
    for (const char* format : kFormats) {
      printers << "[" << format << "]\nDriver=VZ 5220DX (FAX) Driver\nFormat=" << format << "\n";
    }
    printers.close();
    machine_ = std::make_unique<plat::posix::ScopedMachine>(plat::posix::MachineAtRoot(
        path_.string(), [](const char*) -> const char* { return nullptr; }));
  }
  ~BenchRoot() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

  static constexpr std::array<const char*, 6> kFormats = {"tiff-g4", "tiff-g3", "png",
                                                          "pdf",     "ps",      "records"};

 private:
  fs::path path_;
  std::unique_ptr<plat::posix::ScopedMachine> machine_;
};

BenchRoot& Root() {
  static BenchRoot root;
  return root;
}

std::array<std::uint8_t, mc::kJobSettingsSize> SampleJob() {
  mc::JobFields job;
  job.paper_width = 2100;
  job.paper_length = 2970;
  job.orientation = 1;
  job.style = 2;
  job.comment_on = 1;
  job.comment = "Please find the quotation attached.";
  job.date_on = 1;
  job.y_resolution = 200;
  job.paper_size = 9;
  return mc::JobSettingsBytes(job);
}

void DecodeJobRecord(benchmark::State& state) {
  std::array<std::uint8_t, mc::kJobSettingsSize> bytes = SampleJob();
  for (auto _ : state) {
    const mc::JobSettings job(bytes);
    benchmark::DoNotOptimize(job.Style() + job.PaperWidth() + job.PaperLength() +
                             job.YResolution() + job.Comment().size() + job.LogoPath().size());
  }
}
BENCHMARK(DecodeJobRecord);

void ReadTemplateKeys(benchmark::State& state) {
  const char* path = MAKECOVER_TEMPLATE;
  char value[128];
  for (auto _ : state) {
    plat::GetPrivateProfileStringA("DEFINE", "FONTNAME", "Arial", value, sizeof value, path);
    int sum = static_cast<int>(plat::GetPrivateProfileIntA("DEFINE", "CHARSET", 0, path));
    for (const char* key : {"TITLE_FONTSIZE", "TITLE_X", "TITLE_Y", "RECTANGLE", "LINE_COUNT"}) {
      sum += static_cast<int>(plat::GetPrivateProfileIntA("STYLE2", key, 0, path));
    }
    plat::GetPrivateProfileStringA("STYLE2", "ALIGN", "LEFT", value, sizeof value, path);
    plat::GetPrivateProfileStringA("STYLE2", "TITLE_STRING", "FAX", value, sizeof value, path);
    for (int line = 1; line <= 8; ++line) {
      for (const char* part : {"_SX", "_SY", "_EX", "_EY"}) {
        const std::string key = "LINE" + std::to_string(line) + part;
        sum += static_cast<int>(plat::GetPrivateProfileIntA("STYLE2", key.c_str(), 0, path));
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ReadTemplateKeys);

void RenderPageAs(benchmark::State& state) {
  const char* format = BenchRoot::kFormats[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(format);
  const fs::path output = Root().path() / (std::string("page.") + format);
  mc::CoverRun run;
  run.job = mc::JobRecord(SampleJob());
  mc::CopyText(run.template_path, sizeof run.template_path, MAKECOVER_TEMPLATE);
  const mc::PageMetrics metrics = mc::ComputePageMetrics(2100, 2970, 1, 200);
  plat::HDC dc = plat::CreateDCA("WINSPOOL", format, nullptr, nullptr);
  if (dc == nullptr) {
    state.SkipWithError("no device context");
    return;
  }
  const std::string output_name = output.string();
  plat::DOCINFOA doc{static_cast<int>(sizeof(plat::DOCINFOA)), "MAKE COVER PAGE",
                     output_name.c_str(), nullptr, 0};
  for (auto _ : state) {
    plat::StartDocA(dc, &doc);
    plat::StartPage(dc);
    mc::RenderCoverPage(dc, run, metrics, mc::ReceiverPage::ForAll());
    plat::EndPage(dc);
    plat::EndDoc(dc);
  }
  plat::DeleteDC(dc);
}
BENCHMARK(RenderPageAs)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
