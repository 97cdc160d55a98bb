// A page rendered on the recording platform from the fixture's run and page metrics: A4 portrait
// at 200 dpi unless a test sets other metrics, the layout template written to a file of a fresh
// root, the text blocks drawn by recorders. After each page it checks what any page must keep: no
// object leaked, none deleted while selected or twice.
#ifndef MAKECOVER_TESTS_RENDER_RENDER_FIXTURE_H_
#define MAKECOVER_TESTS_RENDER_RENDER_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/cover_run.h"
#include "render/page_metrics.h"
#include "render/receiver_page.h"
#include "render/text_block_table.h"
#include "store/job_settings.h"
#include "tests/render/recording_platform.h"
#include "tests/support/temp_root.h"

namespace mctest {

constexpr mc::PageMetrics kA4Portrait{1653, 2338, 101, 130, 0, 2};
constexpr mc::PageMetrics kA4Landscape{2338, 1653, 130, 101, 0, 2};

// Extents the fake gives (see SetUp): a title of TITLE_FONTSIZE 6 (lfHeight 96) is 100 pixels
// per character and 100 high, so "FAX" is 300 x 100; the body font (30) is 34 high.
constexpr int kTitleCharWidth = 100, kTitleHeight = 100, kLineHeight = 34;

// One call of a text block as the renderer made it, with the device context's state then.
struct BlockCall {
  std::string name;
  std::vector<long long> args;  // dc, x, (second-column x,) y, line height (, listing limit)
  std::optional<mc::ReceiverPage> receivers;  // the receiver list's page
  const mc::CoverRun* run = nullptr;          // the run handed to the block
  DcState state;
  plat::LOGFONTA font{};  // the selected font's record
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts over for another case: no calls recorded, an empty job, A4 portrait, no extra lines.
  void NewPage();
  void WriteTemplate(const std::string& text);
  void SetInt(std::size_t offset, std::int16_t value);
  void SetText(mc::TextField field, const std::string& text);

  // Renders one page of run_ (with the job job_) on metrics_ on the page device context.
  void Render(mc::ReceiverPage receivers = mc::ReceiverPage::ForAll());

  // The MoveToEx/LineTo pairs drawn, as {x1, y1, x2, y2}.
  std::vector<std::vector<long long>> Lines() const;

  TempRoot root_;
  RecordingPlatform fake_{plat::Current()};
  std::vector<std::uint8_t> job_ = std::vector<std::uint8_t>(mc::kJobSettingsSize, 0);
  std::vector<BlockCall> blocks_;
  mc::CoverRun run_;
  mc::PageMetrics metrics_ = kA4Portrait;
  mc::TextBlockTable text_blocks_{};  // recorders unless a test puts the real blocks here
};

}  // namespace mctest

#endif  // MAKECOVER_TESTS_RENDER_RENDER_FIXTURE_H_
