#include "render/render_cover_page.h"

#include <string_view>

#include "render/comment_wrapping.h"
#include "render/draw_logo.h"
#include "render/font_record.h"
#include "render/gdi_handles.h"
#include "render/int32_arithmetic.h"
#include "render/layout_template.h"
#include "render/page_measures.h"
#include "store/narrow_text.h"

namespace mc {
namespace {

constexpr plat::COLORREF kBlack = 0x000000;
constexpr plat::COLORREF kWhite = 0xFFFFFF;

struct Point {
  std::int32_t x;
  std::int32_t y;
};

// What one page is drawn with: read only, the font record among it (each font is made from a
// copy of it with its own height and weight).
struct Page {
  plat::HDC dc;
  const CoverRun& run;
  const PageMetrics& metrics;
  std::int32_t grid_unit;
  FooterRule footer;
  const char* style_section;
  plat::LOGFONTA font;
};

plat::HGDIOBJ MakeFont(plat::LOGFONTA font, std::int32_t height, plat::LONG weight) {
  font.lfHeight = height;
  font.lfWeight = weight;
  return plat::CreateFontIndirectA(&font);
}

plat::SIZE Extent(plat::HDC dc, const char* text, std::int32_t length) {
  plat::SIZE size{};
  plat::GetTextExtentPoint32A(dc, text, length, &size);
  return size;
}

// The black box under a title whose left edge is `left`: one pixel beyond the text on either
// side, as high as the text, outlined with the pen the device context holds.
void DrawTitleBox(plat::HDC dc, std::int32_t left, std::int32_t top, const plat::SIZE& title) {
  plat::SetTextColor(dc, kWhite);
  plat::SelectObject(dc, plat::GetStockObject(plat::BLACK_BRUSH));
  plat::Rectangle(dc, Sub32(left, 1), top, Add32(Add32(left, title.cx), 1), Add32(top, title.cy));
}

// The title, drawn in its own font (made, selected and deleted here) and the alignment of its
// style; returns the anchor: the title's x and its bottom.
Point DrawTitle(const Page& page) {
  const char* section = page.style_section;
  const char* layout = page.run.template_path;
  Point anchor{};
  {
    const std::int32_t font_size = ReadTemplateInt(layout, section, "TITLE_FONTSIZE");
    GdiHandle font(MakeFont(page.font, Mul32(font_size, page.grid_unit), plat::FW_BOLD));
    Selection selected(page.dc, font.get());

    TemplateValue align;
    ReadTemplateText(layout, section, "ALIGN", "LEFT", align);
    const bool centred = plat::lstrcmpA(align, "CENTER") == 0;
    std::int32_t x = 0;
    if (centred) {
      plat::SetTextAlign(page.dc, plat::TA_CENTER);
      x = page.metrics.PageWidth / 2;
    } else {
      plat::SetTextAlign(page.dc, plat::TA_LEFT);
      x = Mul32(ReadTemplateInt(layout, section, "TITLE_X"), page.grid_unit);
    }

    TemplateValue title;
    ReadTemplateText(layout, section, "TITLE_STRING", "FAX", title);
    const auto length = static_cast<std::int32_t>(BoundedLength(title, sizeof title));
    const plat::SIZE extent = Extent(page.dc, title, length);
    const std::int32_t y = Mul32(ReadTemplateInt(layout, section, "TITLE_Y"), page.grid_unit);
    if (ReadTemplateInt(layout, section, "RECTANGLE") != 0) {
      DrawTitleBox(page.dc, centred ? Sub32(x, extent.cx / 2) : x, y, extent);
    }
    plat::TextOutA(page.dc, x, y, title, length);
    anchor = {x, Add32(y, extent.cy)};
  }
  plat::SetTextColor(page.dc, kBlack);
  return anchor;
}

// A template coordinate in device pixels; a negative one counts back from `far_edge`.
std::int32_t LineCoordinate(std::int32_t value, std::int32_t grid_unit, std::int32_t far_edge) {
  const std::int32_t pixels = Mul32(value, grid_unit);
  return pixels < 0 ? Add32(pixels, far_edge) : pixels;
}

// The style's ruled lines with the pen selected; returns the anchor: the start of the last line,
// or `anchor` unchanged when the style has none.
Point DrawTemplateLines(const Page& page, Point anchor) {
  const std::int32_t count = ReadTemplateLineCount(page.run.template_path, page.style_section);
  for (std::int32_t i = 1; i <= count; ++i) {
    const TemplateLine line = ReadTemplateLine(page.run.template_path, page.style_section, i);
    const std::int32_t width = page.metrics.PageWidth;
    const std::int32_t height = page.metrics.PageHeight;
    const Point start{LineCoordinate(line.start_x, page.grid_unit, width),
                      LineCoordinate(line.start_y, page.grid_unit, height)};
    const Point end{LineCoordinate(line.end_x, page.grid_unit, width),
                    LineCoordinate(line.end_y, page.grid_unit, height)};
    plat::MoveToEx(page.dc, start.x, start.y, nullptr);
    plat::LineTo(page.dc, end.x, end.y);
    anchor = start;
  }
  return anchor;
}

// The rule across the page, the footer margin in from either side, which the date line and the
// sender block hang on.
void DrawFooterRule(const Page& page) {
  plat::MoveToEx(page.dc, page.footer.margin, page.footer.y, nullptr);
  plat::LineTo(page.dc, Sub32(page.metrics.PageWidth, page.footer.margin), page.footer.y);
}

// The template lines and the footer rule, with the rule pen made, selected and deleted here.
Point DrawRules(const Page& page, Point anchor) {
  GdiHandle pen(plat::CreatePen(plat::PS_SOLID, Mul32(2, page.metrics.PenUnit), kBlack));
  Selection selected(page.dc, pen.get());
  anchor = DrawTemplateLines(page, anchor);
  DrawFooterRule(page);
  return anchor;
}

// The comment line in its own font, its bottom on the anchor's y: centred on the page when the
// title is, otherwise from the anchor's x; then a front end's lines (render/comment_wrapping.h),
// in the same font and at the same x, inside the footer rule's margins (a centred line between
// both margins, a line from x up to the right margin), stopping where the receiver row and the
// date line still fit above the footer rule. Returns the height the lines under the anchor's y
// take (0 without them).
std::int32_t DrawComment(const Page& page, Point anchor) {
  const JobSettings settings = page.run.settings();
  GdiHandle font(
      MakeFont(page.font, CommentFontHeight(settings.Style(), page.grid_unit), plat::FW_NORMAL));
  Selection selected(page.dc, font.get());
  const std::string_view comment = settings.Comment();
  const auto length = static_cast<std::int32_t>(comment.size());
  const plat::SIZE extent = Extent(page.dc, comment.data(), length);
  const bool centred = plat::GetTextAlign(page.dc) == plat::TA_CENTER;
  const std::int32_t x = centred ? page.metrics.PageWidth / 2 : anchor.x;
  const std::int32_t margin = page.footer.margin;
  const std::int32_t room = centred ? Sub32(page.metrics.PageWidth, Mul32(2, margin))
                                    : Sub32(Sub32(page.metrics.PageWidth, x), margin);
  const std::int32_t comment_y = Sub32(anchor.y, extent.cy);
  if (!WrapsCommentLine(page.run, room)) {
    plat::TextOutA(page.dc, x, comment_y, comment.data(), length);
  }
  const CommentArea area{x, room, comment_y, anchor.y,
                         Sub32(page.footer.y, Mul32(3, BodyFontHeight(page.grid_unit)))};
  return DrawFrontEndCommentLines(page.dc, page.run, comment, area);
}

// The text blocks in the body font (made, selected and deleted here), each under its switch: the
// date line and the sender block on the footer rule, the receiver list one line below the anchor,
// its second column at the middle of the page.
void DrawTextBlocks(const Page& page, const TextBlockTable& blocks, Point anchor,
                    ReceiverPage receivers) {
  GdiHandle font(MakeFont(page.font, BodyFontHeight(page.grid_unit), plat::FW_BOLD));
  Selection selected(page.dc, font.get());
  const std::int32_t line_height = Extent(page.dc, "Get String Height", 1).cy;
  const JobSettings settings = page.run.settings();
  const FooterRule& footer = page.footer;
  if (settings.DateOn()) {
    blocks.date_line(page.dc, footer.margin, footer.y, line_height, page.run);
  }
  if (settings.SenderOn()) {
    blocks.sender_block(page.dc, footer.margin, footer.y, line_height, page.run);
  }
  if (settings.ReceiversOn() && settings.ReceiverCount() > 0) {
    blocks.receiver_list(page.dc, footer.margin, Add32(anchor.y, line_height),
                         page.metrics.PageWidth / 2, line_height, page.run,
                         page.metrics.ListingLimit, receivers);
  }
}

}  // namespace

void RenderCoverPage(plat::HDC dc, const CoverRun& run, const PageMetrics& metrics,
                     ReceiverPage receivers, const TextBlockTable& blocks) {
  if (metrics.Rows <= 0 || metrics.Columns <= 0) return;
  const std::int32_t grid_unit = GridUnitOf(metrics);
  const JobSettings settings = run.settings();

  plat::SetBkMode(dc, plat::TRANSPARENT);
  plat::SetTextColor(dc, kBlack);
  const plat::LOGFONTA font = PageFontRecord(run.template_path);
  TemplateValue style_section;
  StyleSectionName(settings.Style(), style_section);
  const FooterRule footer = FooterRuleOf(metrics, grid_unit);
  const Page page{dc, run, metrics, grid_unit, footer, style_section, font};

  Point anchor = DrawTitle(page);
  anchor = DrawRules(page, anchor);
  if (settings.CommentOn()) anchor.y = Add32(anchor.y, DrawComment(page, anchor));
  plat::SetTextAlign(dc, plat::TA_LEFT);
  DrawTextBlocks(page, blocks, anchor, receivers);
  if (settings.LogoOn()) DrawLogo(dc, run, metrics);
}

}  // namespace mc
