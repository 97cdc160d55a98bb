#include "render/render_cover_page.h"

#include <string>
#include <string_view>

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
void DrawFooterRule(const Page& page, std::int32_t margin, std::int32_t footer_y) {
  plat::MoveToEx(page.dc, margin, footer_y, nullptr);
  plat::LineTo(page.dc, Sub32(page.metrics.PageWidth, margin), footer_y);
}

// The template lines and the footer rule, with the rule pen made, selected and deleted here.
Point DrawRules(const Page& page, Point anchor, std::int32_t margin, std::int32_t footer_y) {
  GdiHandle pen(plat::CreatePen(plat::PS_SOLID, Mul32(2, page.metrics.PenUnit), kBlack));
  Selection selected(page.dc, pen.get());
  anchor = DrawTemplateLines(page, anchor);
  DrawFooterRule(page, margin, footer_y);
  return anchor;
}

// How much of `text` fits `room` pixels across in the selected font: all of it, else the
// longest start that fits, cut at its last blank when it has one (at least one character, so
// that every line makes progress).
std::size_t FittingLength(plat::HDC dc, std::string_view text, std::int32_t room) {
  std::size_t n = text.size();
  while (n > 1 && Extent(dc, text.data(), static_cast<std::int32_t>(n)).cx > room) --n;
  if (n == text.size()) return n;
  const std::size_t blank = text.substr(0, n).find_last_of(' ');
  return blank != std::string_view::npos && blank > 0 ? blank : n;
}

// The comment line in its own font, its bottom on the anchor's y: centred on the page when the
// title is, otherwise from the anchor's x; then a front end's extra lines below it, in the same
// font and at the same x, each wrapped at blanks inside the footer rule's margins (a centred line
// between both margins, a line from x up to the right margin). Returns the height those extra
// lines take (0 without them).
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
  plat::TextOutA(page.dc, x, Sub32(anchor.y, extent.cy), comment.data(), length);
  std::int32_t extra_y = anchor.y;
  const std::int32_t margin = Mul32(15, page.grid_unit);  // the footer rule's margin
  const std::int32_t room = centred ? Sub32(page.metrics.PageWidth, Mul32(2, margin))
                                    : Sub32(Sub32(page.metrics.PageWidth, x), margin);
  for (const std::string& line : page.run.extra_comment_lines) {
    std::string_view rest = line;
    do {
      const std::size_t n = FittingLength(page.dc, rest, room);
      const auto piece_length = static_cast<std::int32_t>(n);
      plat::TextOutA(page.dc, x, extra_y, rest.data(), piece_length);
      extra_y = Add32(extra_y, Extent(page.dc, rest.data(), piece_length).cy);
      rest.remove_prefix(n);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    } while (!rest.empty());
  }
  return Sub32(extra_y, anchor.y);
}

// Where the text blocks go.
struct BlockPlaces {
  std::int32_t margin;
  std::int32_t footer_y;
  std::int32_t second_column_x;
  Point anchor;
};

// The text blocks in the body font (made, selected and deleted here), each under its switch.
void DrawTextBlocks(const Page& page, const TextBlockTable& blocks, const BlockPlaces& at,
                    std::int16_t receiver_index) {
  GdiHandle font(MakeFont(page.font, BodyFontHeight(page.grid_unit), plat::FW_BOLD));
  Selection selected(page.dc, font.get());
  const std::int32_t line_height = Extent(page.dc, "Get String Height", 1).cy;
  const JobSettings settings = page.run.settings();
  if (settings.DateOn()) {
    blocks.date_line(page.dc, at.margin, at.footer_y, at.second_column_x, line_height, page.run);
  }
  if (settings.SenderOn()) {
    blocks.sender_block(page.dc, at.margin, at.footer_y, at.second_column_x, line_height, page.run);
  }
  const std::int32_t receiver_count = settings.ReceiverCount();
  if (settings.ReceiversOn() && receiver_count > 0) {
    blocks.receiver_list(page.dc, at.margin, Add32(at.anchor.y, line_height), at.second_column_x,
                         line_height, page.run, receiver_count, receiver_index);
  }
}

}  // namespace

void RenderCoverPage(plat::HDC dc, const CoverRun& run, std::int16_t receiver_index,
                     const TextBlockTable& blocks) {
  const PageMetrics& metrics = run.metrics;
  if (metrics.Rows <= 0 || metrics.Columns <= 0) return;
  const std::int32_t grid_unit = GridUnitOf(metrics);
  const JobSettings settings = run.settings();

  plat::SetBkMode(dc, plat::TRANSPARENT);
  plat::SetTextColor(dc, kBlack);
  const plat::LOGFONTA font = PageFontRecord(run.template_path);
  TemplateValue style_section;
  StyleSectionName(settings.Style(), style_section);
  const Page page{dc, run, metrics, grid_unit, style_section, font};

  const std::int32_t margin = Mul32(15, grid_unit);
  const std::int32_t footer_y = Sub32(metrics.PageHeight, Mul32(21, grid_unit));
  Point anchor = DrawTitle(page);
  anchor = DrawRules(page, anchor, margin, footer_y);
  if (settings.CommentOn()) anchor.y = Add32(anchor.y, DrawComment(page, anchor));
  plat::SetTextAlign(dc, plat::TA_LEFT);
  DrawTextBlocks(page, blocks, {margin, footer_y, metrics.PageWidth / 2, anchor}, receiver_index);
  if (settings.LogoOn()) DrawLogo(dc, run);
}

}  // namespace mc
