/*
 * Runs the cover page renderer against a fake platform and keeps what it did for the tests to
 * check. A test writes settings into the job bytes and, if it needs one, a template file; Render
 * then builds the job record, puts the fake in place and draws one page. Recorders standing in for
 * the text blocks write to the fake's call list and to a list of their own, which they reach
 * through two file-level pointers valid from SetUp to TearDown.
 */
#include "tests/render/render_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <span>

#include "render/render_cover_page.h"
#include "store/narrow_text.h"

namespace mctest {
namespace {

// The text block table holds plain function pointers, which cannot carry the fixture along, so the
// recorders find it through these.
std::vector<BlockCall>* g_blocks = nullptr;
RecordingPlatform* g_fake = nullptr;

void Note(std::string name, std::vector<long long> args, const mc::CoverRun& run,
          std::optional<mc::ReceiverPage> receivers = std::nullopt) {
  BlockCall call;
  call.name = std::move(name);
  call.args = std::move(args);
  call.receivers = receivers;
  call.run = &run;
  g_fake->Record(call.name, call.args);
  call.state = g_fake->Page();
  // A font the page did not make, such as the default one, is not in the map, and the record then
  // stays zeroed.
  if (const auto font = g_fake->fonts.find(call.state.font); font != g_fake->fonts.end()) {
    call.font = font->second;
  }
  g_blocks->push_back(std::move(call));
}

long long Arg(plat::HDC dc) { return static_cast<long long>(reinterpret_cast<Handle>(dc)); }

void RecordDateLine(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t line_height,
                    const mc::CoverRun& run) {
  Note("DrawDateLine", {Arg(dc), x, y, line_height}, run);
}

void RecordSenderBlock(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t line_height,
                       const mc::CoverRun& run) {
  Note("DrawSenderBlock", {Arg(dc), x, y, line_height}, run);
}

void RecordReceiverList(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t second_x,
                        std::int32_t line_height, const mc::CoverRun& run,
                        std::int32_t listing_limit, mc::ReceiverPage receivers) {
  Note("DrawReceiverList", {Arg(dc), x, y, second_x, line_height, listing_limit}, run, receivers);
}

constexpr mc::TextBlockTable kRecorders{&RecordDateLine, &RecordSenderBlock, &RecordReceiverList};

}  // namespace

void RenderTest::SetUp() {
  metrics_ = kA4Portrait;
  text_blocks_ = kRecorders;
  mc::CopyText(run_.template_path, sizeof run_.template_path, (root_ / "makecover.INI").string());
  // 96 is a TITLE_FONTSIZE of 6 at grid unit 16; 30 is the body font at that unit.
  fake_.extent_per_height[96] = {kTitleCharWidth, kTitleHeight};
  fake_.extent_per_height[30] = {15, kLineHeight};
  g_blocks = &blocks_;
  g_fake = &fake_;
}

void RenderTest::TearDown() {
  g_blocks = nullptr;
  g_fake = nullptr;
}

// Settings, metrics and extra lines must be set after this call. The template file is kept.
void RenderTest::NewPage() {
  fake_.Clear();
  blocks_.clear();
  std::fill(job_.begin(), job_.end(), 0);
  metrics_ = kA4Portrait;
  run_.extra_comment_lines.clear();
}

void RenderTest::WriteTemplate(const std::string& text) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // reload.
  std::ofstream(run_.template_path, std::ios::binary) << text;
  // A machine reads a template once; another template is another run's, on a machine built anew.
  root_.Reload();
}

void RenderTest::SetInt(std::size_t offset, std::int16_t value) {
  mc::WriteInt16(job_, offset, value);
}

void RenderTest::SetText(mc::TextField field, const std::string& text) {
  ASSERT_TRUE(mc::WriteText(job_, field, text));
}

void RenderTest::Render(mc::ReceiverPage receivers) {
  // Built anew for each page, so it includes what was written to the job since the last one.
  run_.job =
      mc::JobRecord(std::span<const std::uint8_t, mc::kJobSettingsSize>(job_.data(), job_.size()));
  {
    plat::ScopedPlatform scoped(fake_);
    mc::RenderCoverPage(PageDc(), run_, metrics_, receivers, text_blocks_);
  }
  EXPECT_THAT(fake_.faults, ::testing::IsEmpty());
  EXPECT_THAT(fake_.Leaked(), ::testing::IsEmpty());
}

std::vector<std::vector<long long>> RenderTest::Lines() const {
  std::vector<std::vector<long long>> lines;
  const Call* move = nullptr;
  for (const Call& call : fake_.calls) {
    if (call.op == "MoveToEx") move = &call;
    if (call.op == "LineTo" && move != nullptr) {
      lines.push_back({move->args[1], move->args[2], call.args[1], call.args[2]});
      // A LineTo counts only with a MoveToEx of its own, so a second one in a row is left out.
      move = nullptr;
    }
  }
  return lines;
}

}  // namespace mctest
