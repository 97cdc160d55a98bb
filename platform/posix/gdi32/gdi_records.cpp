#include "platform/posix/gdi32/gdi_records.h"

#include <cstring>
#include <string_view>

#include "platform/posix/kernel32/code_page.h"

namespace plat::posix {
namespace {

// A face name is narrow text of the system code page; a byte that is no character of it
// becomes '?', so the record stays valid UTF-8.
std::string FaceName(const LOGFONTA& logfont) {
  const std::string_view face(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE));
  std::string utf8;
  if (CodePageToUtf8(face, SystemCodePage(), utf8)) return utf8;
  std::string ascii(face);
  for (char& c : ascii) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return ascii;
}

nlohmann::json PenColor(const PenObject& pen) {
  return pen.draws() ? nlohmann::json(pen.color()) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json TextOutRecord(const DcState& state, POINT at, const std::string& utf8_text,
                             SIZE extent) {
  const LOGFONTA& logfont = state.font().logfont();
  const DcAttributes& a = state.attributes;
  return {{"op", "TextOut"},
          {"x", at.x},
          {"y", at.y},
          {"text", utf8_text},
          {"align", a.text_align},
          {"textColor", a.text_color},
          {"bkMode", a.background_mode},
          {"bkColor", a.background_color},
          {"font",
           {{"face", FaceName(logfont)},
            {"height", logfont.lfHeight},
            {"weight", logfont.lfWeight},
            {"charset", logfont.lfCharSet}}},
          {"cx", extent.cx},
          {"cy", extent.cy}};
}

nlohmann::json LineRecord(const DcState& state, POINT from, POINT to) {
  return {{"op", "Line"},
          {"x1", from.x},
          {"y1", from.y},
          {"x2", to.x},
          {"y2", to.y},
          {"penWidth", state.pen().pixel_width()},
          {"penColor", PenColor(state.pen())}};
}

nlohmann::json RectangleRecord(const DcState& state, int left, int top, int right, int bottom) {
  const BrushObject& brush = state.brush();
  return {{"op", "Rectangle"},
          {"left", left},
          {"top", top},
          {"right", right},
          {"bottom", bottom},
          {"brushColor", brush.hollow() ? nlohmann::json(nullptr) : nlohmann::json(brush.color())},
          {"penWidth", state.pen().pixel_width()},
          {"penColor", PenColor(state.pen())}};
}

nlohmann::json StretchBltRecord(int x, int y, int width, int height, int source_x, int source_y,
                                int source_width, int source_height, DWORD rop) {
  return {{"op", "StretchBlt"},    {"x", x},           {"y", y},           {"w", width},
          {"h", height},           {"srcX", source_x}, {"srcY", source_y}, {"srcW", source_width},
          {"srcH", source_height}, {"rop", rop}};
}

nlohmann::json StartDocRecord(const std::string& doc_name, const char* output) {
  nlohmann::json record = {{"op", "StartDoc"}, {"docName", doc_name}, {"output", nullptr}};
  if (output != nullptr) record["output"] = output;
  return record;
}

nlohmann::json StartPageRecord(const PageGeometry& geometry) {
  return {{"op", "StartPage"},
          {"width", geometry.width},
          {"height", geometry.height},
          {"dpiX", geometry.dpi_x},
          {"dpiY", geometry.dpi_y}};
}

nlohmann::json EndPageRecord() { return {{"op", "EndPage"}}; }

nlohmann::json EndDocRecord() { return {{"op", "EndDoc"}}; }

}  // namespace plat::posix
