#include "render/layout_template.h"

#include <algorithm>
#include <string_view>

#include "platform/platform.h"
#include "store/narrow_text.h"

namespace mc {
namespace {

// "LINE<n>_<coordinate>"; a line number of at most 11 characters always fits 128 bytes.
void LineKeyName(std::int32_t line, std::string_view coordinate, TemplateValue& out) {
  char number[16];
  FormatInt(number, sizeof number, line);
  JoinText(out, sizeof out, {"LINE", number, "_", coordinate});
}

std::int32_t ReadLineCoordinate(const char* template_path, const char* section, std::int32_t line,
                                std::string_view coordinate) {
  TemplateValue key;
  LineKeyName(line, coordinate, key);
  return ReadTemplateInt(template_path, section, key);
}

}  // namespace

void ReadTemplateText(const char* template_path, const char* section, const char* key,
                      const char* fallback, TemplateValue& out) {
  out[0] = '\0';
  plat::GetPrivateProfileStringA(section, key, fallback, out, sizeof out, template_path);
  out[sizeof out - 1] = '\0';
}

std::int32_t ReadTemplateInt(const char* template_path, const char* section, const char* key) {
  return static_cast<std::int32_t>(plat::GetPrivateProfileIntA(section, key, 0, template_path));
}

void StyleSectionName(std::int16_t style, TemplateValue& out) {
  char number[8];
  FormatInt(number, sizeof number, style);
  JoinText(out, sizeof out, {"STYLE", number});
}

TemplateLine ReadTemplateLine(const char* template_path, const char* section, std::int32_t line) {
  TemplateLine result{};
  result.start_x = ReadLineCoordinate(template_path, section, line, "SX");
  result.start_y = ReadLineCoordinate(template_path, section, line, "SY");
  result.end_x = ReadLineCoordinate(template_path, section, line, "EX");
  result.end_y = ReadLineCoordinate(template_path, section, line, "EY");
  return result;
}

std::int32_t ReadTemplateLineCount(const char* template_path, const char* section) {
  return std::min(ReadTemplateInt(template_path, section, "LINE_COUNT"), kMaxTemplateLines);
}

}  // namespace mc
