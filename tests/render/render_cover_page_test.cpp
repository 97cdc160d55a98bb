// RenderCoverPage on the recording platform: where the title, lines, footer rule, comment, text
// blocks go, the fonts and pen it makes, and the order of its calls.
#include "render/render_cover_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "render/layout_template.h"
#include "tests/render/render_fixture.h"

namespace mctest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Ints = std::vector<long long>;

// Offset of the page style in the job settings. Tests with several cases set it again for each
// one, because NewPage fills the job with zeros.
constexpr int kStyle = mc::job::kStyle;

// Lines 1 to 11 without keys, then line 12 at (1, 2)-(3, 4) grid units.
std::vector<Ints> TwelfthLineOnly() {
  // A counted line without keys is still drawn, from (0, 0) to (0, 0). The twelfth line's 1, 2, 3,
  // 4 times the grid unit 16 give 16, 32, 48, 64.
  std::vector<Ints> lines(11, Ints{0, 0, 0, 0});
  lines.push_back({16, 32, 48, 64});
  return lines;
}

// The grid unit is the smaller of width / 101 and height / 130 in whole pixels (130 and 101 in
// landscape). The footer rule stays 15 units from the left and right edges and 21 above the
// bottom: with unit 16 that is x 240 to 1653 - 240 = 1413 at y 2338 - 336 = 2002. The pen is twice
// the last metric wide, so 2 gives 4.
TEST_F(RenderTest, GridUnitGivesFooterRuleAndPen) {
  struct Case {
    const char* name;
    mc::PageMetrics metrics;
    Ints footer;  // x1, y1, x2, y2
    long long pen_width;
  };
  // In the third case both quotients, 1728 / 101 and 2292 / 130, truncate to 17: 15 x 17 = 255,
  // 1728 - 255 = 1473 and 2292 - 21 x 17 = 1935.
  const Case cases[] = {
      // 1653 / 101 = 16 is below 2338 / 130 = 17.
      {"portrait", kA4Portrait, {240, 2002, 1413, 2002}, 4},
      // 1653 / 101 = 16 again, now the height's.
      {"landscape", kA4Landscape, {240, 1317, 2098, 1317}, 4},
      {"grid 17, pen unit 1", {1728, 2292, 101, 130, 0, 1}, {255, 1935, 1473, 1935}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage();
    // This has to follow NewPage, which puts A4 portrait back; in the other order each case would
    // run on portrait.
    metrics_ = c.metrics;
    SetInt(kStyle, 1);
    Render();
    EXPECT_THAT(Lines(), ElementsAre(c.footer));
    const auto pens = fake_.Of("CreatePen");
    ASSERT_EQ(pens.size(), 1u);
    EXPECT_EQ(pens[0].args, (Ints{plat::PS_SOLID, c.pen_width, 0}));
    // The footer rule is drawn with that pen.
    EXPECT_EQ(fake_.Of("LineTo")[0].args[3], static_cast<long long>(kFirstPen));
  }
}

// The fonts are made in the order title, comment, body, which is how the indexes into the recorded
// calls are read. Only the comment's height depends on the style: 1, 4 and 9 have fractions of
// their own, while 2 and -3 share 75/16 of a grid unit.
TEST_F(RenderTest, FontsOfThePage) {
  struct Case {
    std::int16_t style;
    long long comment_height;
  };
  // Grid unit 16: (21 x 16) / 8, (13 x 16) / 4, (15 x 16) / 4, (75 x 16) / 16.
  const Case cases[] = {{1, 42}, {4, 52}, {9, 60}, {2, 75}, {-3, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    NewPage();
    // The section name carries the style number with its sign, so style -3 reads [STYLE-3]. The
    // face name and character set come from [DEFINE] and hold for all three fonts.
    WriteTemplate("[DEFINE]\nFONTNAME=Liberation Serif\nCHARSET=204\n[STYLE" +
                  std::to_string(c.style) + "]\nTITLE_FONTSIZE=6\n");
    SetInt(kStyle, c.style);
    // The comment's font is made only with this switch on. Without it two fonts would be made, and
    // the second would be the body font.
    SetInt(mc::job::kCommentOn, 1);
    SetText(mc::job::kComment, "Note");
    Render();
    const auto made = fake_.Of("CreateFontIndirectA");
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].args, (Ints{96, 700}));  // title: 6 grid units
    EXPECT_EQ(made[1].args, (Ints{c.comment_height, 400}));
    EXPECT_EQ(made[2].args, (Ints{30, 700}));  // body: 16 x 1.9, truncated
    for (const auto& [handle, font] : fake_.fonts) {
      EXPECT_STREQ(font.lfFaceName, "Liberation Serif");
      EXPECT_EQ(font.lfCharSet, 204);
      // Values joined by OR are 0 only when each of them is 0, so one check covers the whole
      // group.
      EXPECT_EQ(font.lfWidth | font.lfEscapement | font.lfOrientation, 0);
      EXPECT_EQ(font.lfItalic | font.lfUnderline | font.lfStrikeOut | font.lfOutPrecision |
                    font.lfClipPrecision | font.lfQuality | font.lfPitchAndFamily,
                0);
    }
  }
}

// "FAX" measures 300 x 100 here. The box is exactly as high as the text and one pixel wider on
// each side: from x 160 it runs from 159 to 461. Centred text is placed by its middle, 1653 / 2 =
// 826, so its box runs from 826 - 150 - 1 = 675 to 826 + 150 + 1 = 977, and TITLE_X has no effect.
TEST_F(RenderTest, TitlePlacementAndBox) {
  struct Case {
    const char* name;
    const char* style_keys;
    long long align;
    long long x;
    long long y;
    Ints box;  // left, top, right, bottom; empty: no box
  };
  // ALIGN is compared with regard to case, and a RECTANGLE of -1 draws the box as 1 does. A
  // negative title position is not counted from the far edge as a template line's is: -2 x 16
  // stays -32, off the page.
  const Case cases[] = {
      {"centred boxed",
       "ALIGN=CENTER\nTITLE_X=10\nTITLE_Y=5\nRECTANGLE=1\n",
       6,
       826,
       80,
       {675, 80, 977, 180}},
      {"left boxed",
       "ALIGN=LEFT\nTITLE_X=10\nTITLE_Y=5\nRECTANGLE=1\n",
       0,
       160,
       80,
       {159, 80, 461, 180}},
      {"lower-case center is left",
       "ALIGN=center\nTITLE_X=10\nTITLE_Y=5\nRECTANGLE=-1\n",
       0,
       160,
       80,
       {159, 80, 461, 180}},
      {"no box", "ALIGN=CENTER\nTITLE_Y=5\nRECTANGLE=0\n", 6, 826, 80, {}},
      {"beyond the top left", "TITLE_X=-2\nTITLE_Y=-1\n", 0, -32, -16, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage();
    fake_.extent_per_height[96] = {kTitleCharWidth, kTitleHeight};
    WriteTemplate(std::string("[STYLE2]\nTITLE_FONTSIZE=6\n") + c.style_keys);
    SetInt(kStyle, 2);
    Render();
    const auto text = fake_.Of("TextOutA");
    ASSERT_EQ(text.size(), 1u);
    // dc, x, y, length, alignment, colour (white on a box, black without)
    EXPECT_EQ(text[0].args, (Ints{kPageDc, c.x, c.y, 3, c.align, c.box.empty() ? 0 : 0xFFFFFF}));
    EXPECT_EQ(text[0].text, "FAX");
    const auto boxes = fake_.Of("Rectangle");
    if (c.box.empty()) {
      EXPECT_THAT(boxes, IsEmpty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    // A recorded Rectangle holds the device context, the four edges, then the brush and the pen
    // selected at that moment. The slice takes the edges alone.
    const Ints box(boxes[0].args.begin() + 1, boxes[0].args.begin() + 5);
    EXPECT_EQ(box, c.box);
    EXPECT_EQ(boxes[0].args[5], static_cast<long long>(kStockBase + plat::BLACK_BRUSH));
    // The colour goes back to black once the title is drawn.
    EXPECT_EQ(fake_.Page().text_color, 0u);
  }
}

TEST_F(RenderTest, TitleBoxIsOutlinedByTheDefaultPenOnEveryPage) {
  WriteTemplate("[STYLE1]\nRECTANGLE=1\nLINE_COUNT=1\nLINE1_EX=5\n");
  SetInt(kStyle, 1);
  Render();
  // There is no NewPage in between, so the second page starts with whatever the first left
  // selected. The rules are drawn with a pen of their own after the box; if it stayed selected, it
  // would outline the second box.
  Render();  // the same device context again
  const auto boxes = fake_.Of("Rectangle");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].args[6], static_cast<long long>(kDefaultPen));
  EXPECT_EQ(boxes[1].args[6], static_cast<long long>(kDefaultPen));
  // What the page leaves on the device context.
  EXPECT_EQ(fake_.Page().align, 0u);
  EXPECT_EQ(fake_.Page().text_color, 0u);
  EXPECT_EQ(fake_.Page().bk_mode, plat::TRANSPARENT);
  EXPECT_EQ(fake_.Page().brush, kStockBase + plat::BLACK_BRUSH);
  EXPECT_EQ(fake_.Page().font, kDefaultFont);
  EXPECT_EQ(fake_.Page().pen, kDefaultPen);
}

// A coordinate is multiplied by the grid unit, and a negative result is counted from the right or
// bottom edge: -10 gives 1653 - 160 = 1493. Nothing is clamped to the page, so -147 gives 2338 -
// 2352 = -14.
TEST_F(RenderTest, TemplateLines) {
  struct Case {
    const char* name;
    const char* style_keys;
    std::vector<Ints> lines;  // before the footer rule
  };
  const Case cases[] = {
      {"negative end x from the right edge",
       "LINE_COUNT=1\nLINE1_SX=10\nLINE1_SY=40\nLINE1_EX=-10\nLINE1_EY=40\n",
       {{160, 640, 1493, 640}}},
      {"each coordinate on its own",
       "LINE_COUNT=2\nLINE1_SX=0\nLINE1_SY=-30\nLINE1_EX=-1\nLINE1_EY=-1\n"
       "LINE2_SX=-101\nLINE2_SY=3\nLINE2_EX=101\nLINE2_EY=-147\n",
       {{0, 1858, 1637, 2322}, {37, 48, 1616, -14}}},
      {"missing keys at the top left", "LINE_COUNT=1\n", {{0, 0, 0, 0}}},
      {"twelfth line", "LINE_COUNT=12\nLINE12_SX=1\nLINE12_SY=2\nLINE12_EX=3\nLINE12_EY=4\n",
       TwelfthLineOnly()},
      {"count 0", "LINE_COUNT=0\nLINE1_SX=10\n", {}},
      {"count -1", "LINE_COUNT=-1\nLINE1_SX=10\n", {}},
      {"no count", "LINE1_SX=10\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage();
    WriteTemplate(std::string("[STYLE1]\n") + c.style_keys);
    SetInt(kStyle, 1);
    Render();
    std::vector<Ints> expected = c.lines;
    // The footer rule comes after the template's lines and does not depend on them, so it is
    // expected even where the template draws none.
    expected.push_back({240, 2002, 1413, 2002});
    EXPECT_EQ(Lines(), expected);
    // The last argument is the pointer through which MoveToEx would return the old position; null
    // means it is not asked for.
    for (const Call& move : fake_.Of("MoveToEx")) EXPECT_EQ(move.args[3], 0);
  }
}

// The anchor's y is the start of the last template line or, without lines, the bottom of the
// title: 80 + 100 = 180. The comment ends there, so its top is the anchor less its own text
// height, such as 640 - 47 = 593. Its x is that line's start or the title's x when aligned left,
// and the page centre when centred.
TEST_F(RenderTest, CommentSitsOnTheAnchor) {
  struct Case {
    const char* name;
    const char* style;
    const char* style_keys;
    long long x;
    long long anchor_y;
  };
  const char* two_lines =
      "LINE_COUNT=2\nLINE1_SX=5\nLINE1_SY=20\nLINE1_EX=6\nLINE1_EY=20\n"
      "LINE2_SX=10\nLINE2_SY=40\nLINE2_EX=-10\nLINE2_EY=40\n";
  const Case cases[] = {
      {"left: start of the last line", "1", two_lines, 160, 640},
      {"left, no lines: title bottom", "1", "TITLE_X=10\nTITLE_Y=5\n", 160, 180},
      {"centred: page centre", "2",
       "ALIGN=CENTER\nLINE_COUNT=1\nLINE1_SX=3\nLINE1_SY=40\nLINE1_EX=-3\nLINE1_EY=40\n", 826, 640},
      {"centred, no lines", "2", "ALIGN=CENTER\nTITLE_Y=5\n", 826, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage();
    fake_.extent_per_height[96] = {kTitleCharWidth, kTitleHeight};
    // Extents are looked up by font height, and each font has its own. A text measured while
    // another font is selected would therefore land at a different y.
    fake_.extent_per_height[30] = {15, kLineHeight};
    fake_.extent_per_height[42] = {20, 47};  // style 1's comment
    fake_.extent_per_height[75] = {30, 80};  // style 2's comment
    blocks_.clear();
    const std::int16_t style = static_cast<std::int16_t>(std::stoi(c.style));
    WriteTemplate(std::string("[STYLE") + c.style + "]\nTITLE_FONTSIZE=6\n" + c.style_keys);
    SetInt(kStyle, style);
    SetInt(mc::job::kCommentOn, 1);
    SetText(mc::job::kComment, "Urgent: see page 2");
    SetInt(mc::job::kReceiversOn, 1);
    SetInt(mc::job::kReceiverCount, 2);
    Render();
    const auto text = fake_.Of("TextOutA");
    ASSERT_EQ(text.size(), 2u);
    const long long comment_height = style == 1 ? 47 : 80;
    EXPECT_EQ(text[1].text, "Urgent: see page 2");
    EXPECT_EQ(text[1].args[1], c.x);
    EXPECT_EQ(text[1].args[2], c.anchor_y - comment_height);
    // The receiver list starts a line below the anchor, at the footer margin.
    ASSERT_EQ(blocks_.size(), 1u);
    EXPECT_EQ(blocks_[0].args[1], 240);
    EXPECT_EQ(blocks_[0].args[2], c.anchor_y + kLineHeight);
  }
}

TEST_F(RenderTest, CommentSwitchAndEmptyComment) {
  // A centred title makes the later return to left alignment visible. With a left title the
  // alignment would be 0 all along and the check below would prove nothing.
  WriteTemplate("[STYLE2]\nALIGN=CENTER\n");
  SetInt(kStyle, 2);
  SetText(mc::job::kComment, "not drawn");
  Render();
  // Off: two fonts only, and the alignment is back to left before the body font.
  EXPECT_EQ(fake_.Of("CreateFontIndirectA").size(), 2u);
  EXPECT_EQ(fake_.Of("TextOutA").size(), 1u);
  std::vector<std::string> ops = fake_.Ops();
  const auto last_align = std::find(ops.rbegin(), ops.rend(), "SetTextAlign");
  const auto last_font = std::find(ops.rbegin(), ops.rend(), "CreateFontIndirectA");
  // Both searches run from the end, so the greater distance is the earlier call: the last change
  // of alignment comes before the last font is made.
  EXPECT_GT(last_align - ops.rbegin(), last_font - ops.rbegin());
  EXPECT_EQ(fake_.Of("SetTextAlign").back().args[1], 0);
  EXPECT_TRUE(fake_.Of("GetTextAlign").empty());

  // On with an empty comment: its font is made and deleted, and a line of no characters drawn.
  NewPage();
  // NewPage has zeroed the job, and with it the comment's text, but the template file is still
  // there, so this page is centred as well.
  SetInt(kStyle, 2);
  SetInt(mc::job::kCommentOn, 1);
  Render();
  EXPECT_EQ(fake_.Of("CreateFontIndirectA").size(), 3u);
  const auto text = fake_.Of("TextOutA");
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[1].args[3], 0);
}

TEST_F(RenderTest, AFrontEndsExtraLinesWrapAtBlanksToThePageWidth) {
  // Style 1's comment font is 20 pixels a character here; from x 160 to the right margin (15
  // grid units, 240 pixels) a line has 1253 pixels, 62 characters.
  fake_.extent_per_height[42] = {20, 47};
  WriteTemplate("[STYLE1]\nTITLE_X=10\nTITLE_Y=5\n");
  SetInt(kStyle, 1);
  SetInt(mc::job::kCommentOn, 1);
  SetText(mc::job::kComment, "Comment");
  const std::string word = "abcdefghi";  // 9 characters and a blank: 6 words fit a line
  std::string long_line;
  // Ten words and nine blanks make 99 characters. Six words take 59, and a seventh would end at
  // 69, past the 62 that fit. The blank at index 59 is dropped at the break, so the next line
  // starts at index 60.
  for (int i = 0; i < 10; ++i) long_line += (i > 0 ? " " : "") + word;
  run_.extra_comment_lines = {"Regarding: short", long_line, std::string(100, 'x')};
  Render();
  const auto text = fake_.Of("TextOutA");
  std::vector<std::string> lines;
  // The title and the comment are the first two texts, so the extra lines start at index 2. A run
  // without blanks is cut where the line is full: 100 characters become 62 and 38.
  for (std::size_t i = 2; i < text.size(); ++i) lines.push_back(text[i].text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Regarding: short", long_line.substr(0, 59),
                                             long_line.substr(60), std::string(62, 'x'),
                                             std::string(38, 'x')}));
  for (std::size_t i = 2; i < text.size(); ++i) {
    EXPECT_EQ(text[i].args[1], 160);
    EXPECT_EQ(text[i].args[2], 100 + 47 * static_cast<long long>(i - 2));  // below the title
  }
}

TEST_F(RenderTest, CommentTakesItsFieldUpToTheFirstNul) {
  SetInt(kStyle, 1);
  SetInt(mc::job::kCommentOn, 1);
  // The bytes are filled directly so that the field holds no NUL at all; the expected length is
  // then the field's width.
  std::fill(job_.begin() + mc::job::kComment.offset,
            job_.begin() + mc::job::kComment.offset + mc::job::kComment.width, 'c');
  Render();
  const auto text = fake_.Of("TextOutA");
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[1].args[3], 530);  // the whole field, nothing after it
}

// A switch counts as on for any value but 0, negative ones included. The receiver list also needs
// a receiver count above 0, while the date and the sender depend on their switches alone. The page
// choice reaches the list block unchanged.
TEST_F(RenderTest, TextBlocksUnderTheirSwitches) {
  const mc::ReceiverPage all = mc::ReceiverPage::ForAll();
  struct Case {
    const char* name;
    std::int16_t date_on, sender_on, receivers_on, count;
    mc::ReceiverPage receivers;
    std::vector<std::string> called;
  };
  const Case cases[] = {
      {"all",
       1,
       1,
       1,
       3,
       mc::ReceiverPage::Of(2),
       {"DrawDateLine", "DrawSenderBlock", "DrawReceiverList"}},
      {"any non-zero switch",
       -1,
       2,
       256,
       1,
       all,
       {"DrawDateLine", "DrawSenderBlock", "DrawReceiverList"}},
      {"no receivers counted", 1, 0, 1, 0, all, {"DrawDateLine"}},
      {"negative count", 0, 1, 1, -5, all, {"DrawSenderBlock"}},
      {"receivers off", 0, 0, 0, 3, mc::ReceiverPage::Of(1), {}},
      {"receivers only", 0, 0, 1, 32767, mc::ReceiverPage::Of(32767), {"DrawReceiverList"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage();
    // Set after NewPage, which would otherwise put the metrics of A4 portrait back.
    metrics_.ListingLimit = 7;  // handed on to the receiver list as it stands
    fake_.extent_per_height[30] = {15, kLineHeight};
    blocks_.clear();
    // The anchor: line 1 starts at (10, 40) grid units.
    WriteTemplate("[STYLE1]\nLINE_COUNT=1\nLINE1_SX=10\nLINE1_SY=40\nLINE1_EX=-10\n");
    SetInt(kStyle, 1);
    SetInt(mc::job::kDateOn, c.date_on);
    SetInt(mc::job::kSenderOn, c.sender_on);
    SetInt(mc::job::kReceiversOn, c.receivers_on);
    SetInt(mc::job::kReceiverCount, c.count);
    Render(c.receivers);
    std::vector<std::string> called;
    for (const BlockCall& block : blocks_) {
      called.push_back(block.name);
      if (block.name == "DrawReceiverList") {
        // The list starts one body line below the anchor, at 640 + 34 = 674, and its second column
        // is at the page centre, 1653 / 2 = 826.
        EXPECT_EQ(block.args, (Ints{kPageDc, 240, 640 + kLineHeight, 826, kLineHeight, 7}));
        EXPECT_EQ(block.receivers, c.receivers);
      } else {
        // Date and sender get the same position, the left end of the footer rule at (240, 2002).
        // Each block works out its own offset: the date goes one line above it, the sender's lines
        // go from it downwards.
        EXPECT_EQ(block.args, (Ints{kPageDc, 240, 2002, kLineHeight}));
        EXPECT_EQ(block.receivers, std::nullopt);
      }
      // Comparing addresses shows that the block gets the run itself and not a copy.
      EXPECT_EQ(block.run, &run_);
      // Drawn in the body font, left and top, black, transparent.
      EXPECT_EQ(block.font.lfHeight, 30);
      EXPECT_EQ(block.font.lfWeight, 700);
      EXPECT_EQ(block.state.align, 0u);
      EXPECT_EQ(block.state.text_color, 0u);
      EXPECT_EQ(block.state.bk_mode, plat::TRANSPARENT);
    }
    EXPECT_EQ(called, c.called);
    // The line height is the height of the body font's first character of its probe text.
    const auto measured = fake_.Of("GetTextExtentPoint32A");
    // The body font is the last one made, so the last measurement of the page is its own.
    EXPECT_EQ(measured.back().args[1], 1);
    EXPECT_EQ(measured.back().text, "G");
  }
}

// Each font is selected before its text is measured, because the extent depends on the selected
// font. An object is deleted only after another has been selected in its place. The comment is
// drawn in the title's alignment, so the change back to left waits until the comment is done. The
// body font stays selected across all three text blocks.
TEST_F(RenderTest, CallOrder) {
  WriteTemplate(
      "[STYLE2]\nTITLE_FONTSIZE=6\nALIGN=CENTER\nTITLE_Y=5\nRECTANGLE=1\nLINE_COUNT=1\n"
      "LINE1_SX=10\nLINE1_SY=40\nLINE1_EX=-10\nLINE1_EY=40\n");
  SetInt(kStyle, 2);
  SetInt(mc::job::kCommentOn, 1);
  SetText(mc::job::kComment, "Hello");
  SetInt(mc::job::kDateOn, 1);
  SetInt(mc::job::kSenderOn, 1);
  SetInt(mc::job::kReceiversOn, 1);
  SetInt(mc::job::kReceiverCount, 3);
  SetInt(mc::job::kLogoOn, 1);
  SetInt(mc::job::kLogoScale, 50);
  SetText(mc::job::kLogoPath, "C:\\logo.bmp");
  Render(mc::ReceiverPage::ForAll());
  // The text blocks appear among the device calls because their recorders write to the same list.
  // One pen serves both the template's line and the footer rule.
  EXPECT_THAT(fake_.Ops(), ElementsAreArray<std::string>({
                               "SetBkMode",
                               "SetTextColor",  // page state
                               "CreateFontIndirectA",
                               "SelectObject",
                               "SetTextAlign",  // title font
                               "GetTextExtentPoint32A",
                               "SetTextColor",
                               "GetStockObject",  // title box
                               "SelectObject",
                               "Rectangle",
                               "TextOutA",
                               "SelectObject",  //
                               "DeleteObject",
                               "SetTextColor",  // title done
                               "CreatePen",
                               "SelectObject",
                               "MoveToEx",
                               "LineTo",  // rules
                               "MoveToEx",
                               "LineTo",
                               "SelectObject",
                               "DeleteObject",  //
                               "CreateFontIndirectA",
                               "SelectObject",
                               "GetTextExtentPoint32A",  // comment
                               "GetTextAlign",
                               "TextOutA",
                               "SelectObject",
                               "DeleteObject",  //
                               "SetTextAlign",
                               "CreateFontIndirectA",
                               "SelectObject",  // body font
                               "GetTextExtentPoint32A",
                               "DrawDateLine",
                               "DrawSenderBlock",  //
                               "DrawReceiverList",
                               "SelectObject",
                               "DeleteObject",  //
                               "LoadImageA",
                               "GetObjectA",
                               "CreateCompatibleDC",
                               "SelectObject",  // logo
                               "StretchBlt",
                               "SelectObject",
                               "DeleteObject",
                               "DeleteDC",
                           }));
  Ints deleted;
  for (const Call& call : fake_.Of("DeleteObject")) deleted.push_back(call.args[0]);
  // Title font, rule pen, comment font, body font and logo bitmap: each object made for the page
  // is deleted once, in the order it was made.
  EXPECT_EQ(deleted, (Ints{kFirstFont, kFirstPen, kFirstFont + 1, kFirstFont + 2, kFirstBitmap}));
  const auto colours = fake_.Of("SetTextColor");
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0].args[1], 0);
  EXPECT_EQ(colours[1].args[1], 0xFFFFFF);
  EXPECT_EQ(colours[2].args[1], 0);
  EXPECT_EQ(fake_.Of("SetBkMode")[0].args[1], plat::TRANSPARENT);
}

// LINE_COUNT is cut to kMaxTemplateLines, so a count of 2147483647 ends after that many lines and
// the footer rule.
TEST_F(RenderTest, OutOfRangeNumbersWrapAndNeverHang) {
  // TITLE_X x 16 wraps in 32 bits: 0x7FFFFFFF x 16 = -16.
  WriteTemplate(
      "[STYLE1]\nTITLE_X=2147483647\nTITLE_Y=-2147483648\nTITLE_FONTSIZE=268435456\n"
      "LINE_COUNT=2147483647\nLINE1_SX=-2147483648\nLINE1_EY=2147483647\n");
  SetInt(kStyle, 1);
  SetInt(mc::job::kCommentOn, 1);
  Render();
  const auto text = fake_.Of("TextOutA");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text[0].args[1], -16);
  EXPECT_EQ(text[0].args[2], 0);                             // INT32_MIN x 16 wraps to 0
  EXPECT_EQ(fake_.Of("CreateFontIndirectA")[0].args[0], 0);  // 2^28 x 16 = 2^32
  // INT32_MIN x 16 = 0; 0x7FFFFFFF x 16 = -16, moved up from the bottom edge.
  ASSERT_EQ(Lines().size(), static_cast<std::size_t>(mc::kMaxTemplateLines) + 1);
  // The sign that matters is that of the wrapped product, not of the key. LINE1_SX is negative but
  // wraps to 0 and stays at the left edge; LINE1_EY is positive but wraps to -16 and is counted
  // from the bottom.
  EXPECT_EQ(Lines()[0], (Ints{0, 0, 0, 2338 - 16}));

  // A page taller than any grid: its body height (1.9 grid units) leaves the 32-bit range.
  NewPage();
  // With one column and one row the grid unit is the smaller side, 2000000000. The body height
  // would be 1.9 times that, 3800000000, which is above the largest 32-bit value and comes out as
  // INT_MIN.
  metrics_ = {2000000000, 2147483647, 1, 1, 0, 2};
  SetInt(kStyle, 1);
  SetInt(mc::job::kCommentOn, 1);
  Render();
  const auto fonts = fake_.Of("CreateFontIndirectA");
  ASSERT_EQ(fonts.size(), 3u);
  EXPECT_EQ(fonts[2].args[0], INT_MIN);
}

// The grid unit comes from dividing by the columns and rows, so a page where either is 0 or
// negative is given up before the first device call; even the background mode is not set. The date
// is switched on to show that no text block is called either.
TEST_F(RenderTest, NoGridLeavesThePageBlank) {
  for (const mc::PageMetrics metrics :
       {mc::PageMetrics{}, mc::PageMetrics{1653, 2338, 0, 130, 0, 2},
        mc::PageMetrics{1653, 2338, 101, -1, 0, 2}}) {
    NewPage();
    metrics_ = metrics;
    SetInt(kStyle, 1);
    SetInt(mc::job::kDateOn, 1);
    Render();
    EXPECT_THAT(fake_.calls, IsEmpty());
    EXPECT_THAT(blocks_, IsEmpty());
  }
}

}  // namespace
}  // namespace mctest
