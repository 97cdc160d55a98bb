// Fonts: realising one (cold, with fontconfig started and the face read; and again from the
// process's cache), measuring a line and drawing it on a bilevel page (by cairo, and written into
// the page's bits).
// Run: build/bench/font_bench (a release build gives the real figures).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>

#include "platform/posix/gdi32/font/font_face.h"

namespace {

using plat::LOGFONTA;
using plat::posix::RealizedFont;

constexpr char kLine[] = "TELEFAX Anna Schmidt, Musterstrasse 12, 80331 Muenchen";

LOGFONTA Arial(plat::LONG height) {
  LOGFONTA logfont{};
  logfont.lfHeight = height;
  logfont.lfWeight = plat::FW_BOLD;
  std::memcpy(logfont.lfFaceName, "Arial", sizeof("Arial"));
  return logfont;
}

void RealizeCold(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(RealizedFont::Realize(Arial(80))->Measure(kLine));
    RealizedFont::ReleaseAll();
  }
}
BENCHMARK(RealizeCold)->Unit(benchmark::kMillisecond);

void RealizeCached(benchmark::State& state) {
  RealizedFont::Realize(Arial(80));
  for (auto _ : state) benchmark::DoNotOptimize(RealizedFont::Realize(Arial(80)));
}
BENCHMARK(RealizeCached);

void MeasureLine(benchmark::State& state) {
  const auto font = RealizedFont::Realize(Arial(80));
  for (auto _ : state) benchmark::DoNotOptimize(font->Measure(kLine));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sizeof kLine - 1));
}
BENCHMARK(MeasureLine);

void DrawLine(benchmark::State& state) {
  const auto font = RealizedFont::Realize(Arial(80));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A1, 2400, 120);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (auto _ : state) font->Draw(cr, 10, 10, kLine);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(DrawLine)->Unit(benchmark::kMicrosecond);

// The same line with its glyphs written straight into the page's bits (what TextOut does on a
// bilevel page at the em), the pixels DrawLine gives.
void DrawLineInk(benchmark::State& state) {
  const auto font = RealizedFont::Realize(Arial(80));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A1, 2400, 120);
  plat::posix::InkBits page;
  page.data = cairo_image_surface_get_data(surface);
  page.stride = cairo_image_surface_get_stride(surface);
  page.right = 2400;
  page.bottom = 120;
  for (auto _ : state) {
    if (!font->DrawInk(page, 10, 10, kLine)) state.SkipWithError("not drawn into the bits");
  }
  cairo_surface_mark_dirty(surface);
  cairo_surface_destroy(surface);
}
BENCHMARK(DrawLineInk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
