// Reading the layout template (the INI file beside the program, the run's template_path): the
// "DEFINE" section shared by every style and the style's own section "STYLE<n>". A missing
// file, section or key gives the key's default; every integer key defaults to 0. Text values are
// read into 128 bytes (127 characters and a NUL): anything longer is cut.
#ifndef MAKECOVER_RENDER_LAYOUT_TEMPLATE_H_
#define MAKECOVER_RENDER_LAYOUT_TEMPLATE_H_

#include <cstddef>
#include <cstdint>

namespace mc {

constexpr std::size_t kTemplateValueSize = 128;
using TemplateValue = char[kTemplateValueSize];

constexpr char kDefineSection[] = "DEFINE";

// A text value of `section`, or `fallback` when the key is missing.
void ReadTemplateText(const char* template_path, const char* section, const char* key,
                      const char* fallback, TemplateValue& out);

// An integer value of `section` (signed 32-bit), or 0 when the key is missing.
std::int32_t ReadTemplateInt(const char* template_path, const char* section, const char* key);

// The section of a style: "STYLE" and the style number in decimal ("STYLE3", "STYLE-2").
void StyleSectionName(std::int16_t style, TemplateValue& out);

// One ruled line of a style as the template gives it, in grid units: LINE<n>_SX, _SY, _EX, _EY,
// read in that order.
struct TemplateLine {
  std::int32_t start_x;
  std::int32_t start_y;
  std::int32_t end_x;
  std::int32_t end_y;
};
TemplateLine ReadTemplateLine(const char* template_path, const char* section, std::int32_t line);

// The most lines a style draws: a larger LINE_COUNT draws lines 1 to this many, so that no
// template can hold a page for hours.
constexpr std::int32_t kMaxTemplateLines = 1000;

// LINE_COUNT of the style, limited to kMaxTemplateLines; below 1 the style has no lines.
std::int32_t ReadTemplateLineCount(const char* template_path, const char* section);

}  // namespace mc

#endif  // MAKECOVER_RENDER_LAYOUT_TEMPLATE_H_
