// Group 4 coding of a cover page: libtiff's encoder (scanlines into an in-memory TIFF) against
// G4Encoder on the same rows, for an A4 page at 200 dpi drawn once with a title, lines of text,
// a frame and a filled logo; at 392 lines per inch every row is coded twice.
// Run: build/bench/g4_bench (a release build gives the real figures).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <tiffio.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/faxdrv/g4_encoder.h"
#include "platform/posix/faxdrv/ink_page.h"

namespace {

using Rows = std::vector<std::vector<unsigned char>>;  // empty: a row of paper

Rows DrawnPage() {
  plat::posix::InkPage page;
  page.Make(1653, 2338);
  page.Clear();
  cairo_t* cr = cairo_create(page.surface());
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_line_width(cr, 4);
  cairo_rectangle(cr, 120, 120, 1413, 260);
  cairo_stroke(cr);
  cairo_arc(cr, 1350, 250, 90, 0, 6.3);
  cairo_fill(cr);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 110);
  cairo_move_to(cr, 160, 300);
  cairo_show_text(cr, "TELEFAX");
  cairo_set_font_size(cr, 42);
  for (int line = 0; line < 30; ++line) {
    cairo_move_to(cr, 160, 520 + 55 * line);
    cairo_show_text(cr, ("Receiver " + std::to_string(line) + "  Anna Schmidt, +49 89 555 01" +
                         std::to_string(line))
                            .c_str());
  }
  cairo_move_to(cr, 120, 2200);
  cairo_line_to(cr, 1533, 2200);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_flush(page.surface());
  Rows rows;
  for (int y = 0; y < page.height(); ++y) {
    const unsigned char* row = page.FaxRow(y);
    rows.push_back(row != nullptr ? std::vector<unsigned char>(row, row + page.row_bytes())
                                  : std::vector<unsigned char>());
  }
  return rows;
}

const Rows& Page() {
  static const Rows rows = DrawnPage();
  return rows;
}

struct Memory {
  std::vector<unsigned char> data;
  toff_t position = 0;
};
tmsize_t Read(thandle_t h, void* to, tmsize_t n) {
  Memory& m = *static_cast<Memory*>(h);
  const auto count = std::min<std::size_t>(
      static_cast<std::size_t>(n), m.position < m.data.size() ? m.data.size() - m.position : 0);
  std::memcpy(to, m.data.data() + m.position, count);
  m.position += count;
  return static_cast<tmsize_t>(count);
}
tmsize_t Write(thandle_t h, void* from, tmsize_t n) {
  Memory& m = *static_cast<Memory*>(h);
  const auto count = static_cast<std::size_t>(n);
  if (m.data.size() < m.position + count) m.data.resize(m.position + count);
  std::memcpy(m.data.data() + m.position, from, count);
  m.position += count;
  return n;
}
toff_t Seek(thandle_t h, toff_t offset, int whence) {
  Memory& m = *static_cast<Memory*>(h);
  m.position = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m.position : m.data.size()) + offset;
  return m.position;
}
int Close(thandle_t) { return 0; }
toff_t Size(thandle_t h) { return static_cast<Memory*>(h)->data.size(); }
int Map(thandle_t, void**, toff_t*) { return 0; }
void Unmap(thandle_t, void*, toff_t) {}

void Libtiff(benchmark::State& state) {
  const int repeat = static_cast<int>(state.range(0));
  const Rows& rows = Page();
  std::vector<unsigned char> white(rows.size() > 0 ? (1653 + 7) / 8 : 0, 0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    Memory memory;
    TIFF* tiff = TIFFClientOpen("bench", "w", &memory, Read, Write, Seek, Close, Size, Map, Unmap);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 1653);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(rows.size()) * repeat);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(rows.size()) * repeat);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    std::uint32_t out = 0;
    for (const auto& row : rows) {
      void* data = row.empty() ? white.data() : const_cast<unsigned char*>(row.data());
      for (int k = 0; k < repeat; ++k) TIFFWriteScanline(tiff, data, out++, 0);
    }
    TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
    bytes = memory.data.size();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Libtiff)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void OurEncoder(benchmark::State& state) {
  const int repeat = static_cast<int>(state.range(0));
  const Rows& rows = Page();
  std::size_t bytes = 0;
  for (auto _ : state) {
    plat::posix::G4Encoder encoder(1653);
    for (const auto& row : rows) {
      for (int k = 0; k < repeat; ++k) encoder.AddRow(row.empty() ? nullptr : row.data());
    }
    bytes = encoder.Finish().size();
  }
  state.counters["strip_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(OurEncoder)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
