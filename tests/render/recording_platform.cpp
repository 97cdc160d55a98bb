#include "tests/render/recording_platform.h"

#include <algorithm>
#include <cstring>

#include "tests/support/numbered_name.h"

namespace mctest {
namespace {

Handle Number(const void* handle) { return reinterpret_cast<Handle>(handle); }

template <class T>
T As(Handle number) {
  return reinterpret_cast<T>(number);
}

long long Arg(const void* handle) { return static_cast<long long>(Number(handle)); }

}  // namespace

Kind KindOf(Handle object) {
  if (object == kDefaultFont || (object >= kFirstFont && object < kFirstPen)) return Kind::kFont;
  if (object == kDefaultPen || (object >= kFirstPen && object < kFirstBitmap)) return Kind::kPen;
  if (object == kDefaultBitmap || (object >= kFirstBitmap && object < kFirstMemoryDc)) {
    return Kind::kBitmap;
  }
  if (object == kDefaultBrush) return Kind::kBrush;
  if (object >= kStockBase && object < kStockBase + 0x100) {
    const Handle index = object - kStockBase;
    if (index <= plat::NULL_BRUSH) return Kind::kBrush;
    if (index <= plat::NULL_PEN) return Kind::kPen;
    return Kind::kFont;
  }
  return Kind::kOther;
}

void RecordingPlatform::Clear() {
  calls.clear();
  template_reads.clear();
  fonts.clear();
  faults.clear();
  dcs = {{kPageDc, {}}};
  next_font_ = kFirstFont;
  next_pen_ = kFirstPen;
  next_bitmap_ = kFirstBitmap;
  next_memory_dc_ = kFirstMemoryDc;
  live_.clear();
  deleted_.clear();
}

std::vector<Call> RecordingPlatform::Of(const std::string& op) const {
  std::vector<Call> found;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
               [&](const Call& call) { return call.op == op; });
  return found;
}

std::vector<std::string> RecordingPlatform::Ops() const {
  std::vector<std::string> ops;
  for (const Call& call : calls) ops.push_back(call.op);
  return ops;
}

std::vector<Handle> RecordingPlatform::Leaked() const { return {live_.begin(), live_.end()}; }

void RecordingPlatform::Record(const std::string& op, std::vector<long long> args,
                               std::string text) {
  calls.push_back({op, std::move(args), std::move(text)});
}

DcState* RecordingPlatform::StateOf(plat::HDC dc, const char* op) {
  const auto found = dcs.find(Number(dc));
  if (found == dcs.end()) {
    faults.push_back(std::string(op) + " on a device context that does not exist");
    return nullptr;
  }
  return &found->second;
}

bool RecordingPlatform::IsSelected(Handle object) const {
  return std::any_of(dcs.begin(), dcs.end(), [&](const auto& dc) {
    const DcState& s = dc.second;
    return s.font == object || s.pen == object || s.brush == object || s.bitmap == object;
  });
}

plat::HFONT RecordingPlatform::CreateFontIndirectA(const plat::LOGFONTA* logfont) {
  const Handle font = next_font_++;
  fonts[font] = *logfont;
  live_.insert(font);
  Record("CreateFontIndirectA", {logfont->lfHeight, logfont->lfWeight}, logfont->lfFaceName);
  return As<plat::HFONT>(font);
}

plat::HPEN RecordingPlatform::CreatePen(int style, int width, plat::COLORREF color) {
  const Handle pen = next_pen_++;
  live_.insert(pen);
  Record("CreatePen", {style, width, color});
  return As<plat::HPEN>(pen);
}

plat::HGDIOBJ RecordingPlatform::GetStockObject(int index) {
  Record("GetStockObject", {index});
  return As<plat::HGDIOBJ>(kStockBase + static_cast<Handle>(index));
}

plat::HGDIOBJ RecordingPlatform::SelectObject(plat::HDC dc, plat::HGDIOBJ object) {
  Record("SelectObject", {Arg(dc), Arg(object)});
  DcState* state = StateOf(dc, "SelectObject");
  if (state == nullptr) return nullptr;
  const Handle number = Number(object);
  if (deleted_.count(number) != 0) faults.push_back("a deleted object is selected");
  Handle* slot = nullptr;
  switch (KindOf(number)) {
    case Kind::kFont:
      slot = &state->font;
      break;
    case Kind::kPen:
      slot = &state->pen;
      break;
    case Kind::kBrush:
      slot = &state->brush;
      break;
    case Kind::kBitmap:
      slot = &state->bitmap;
      break;
    case Kind::kOther:
      faults.push_back("SelectObject of something that is no GDI object");
      return nullptr;
  }
  const Handle previous = *slot;
  *slot = number;
  return As<plat::HGDIOBJ>(previous);
}

plat::BOOL RecordingPlatform::DeleteObject(plat::HGDIOBJ object) {
  const Handle number = Number(object);
  Record("DeleteObject", {Arg(object)});
  if (live_.count(number) == 0) {
    faults.push_back(deleted_.count(number) != 0 ? "an object is deleted twice"
                                                 : "DeleteObject of an object not made");
    return plat::FALSE;
  }
  if (IsSelected(number)) faults.push_back("an object is deleted while selected");
  live_.erase(number);
  deleted_.insert(number);
  return plat::TRUE;
}

int RecordingPlatform::GetObjectA(plat::HANDLE object, int size, void* buffer) {
  Record("GetObjectA", {Arg(object), size});
  if (KindOf(Number(object)) != Kind::kBitmap || live_.count(Number(object)) == 0) {
    faults.push_back("GetObjectA of something that is no live bitmap");
    return 0;
  }
  if (!bitmap_size_readable || size < static_cast<int>(sizeof(plat::BITMAP))) return 0;
  plat::BITMAP bitmap{};
  bitmap.bmWidth = bitmap_width;
  bitmap.bmHeight = bitmap_height;
  bitmap.bmPlanes = 1;
  bitmap.bmBitsPixel = 24;
  std::memcpy(buffer, &bitmap, sizeof bitmap);
  return static_cast<int>(sizeof bitmap);
}

plat::HDC RecordingPlatform::CreateCompatibleDC(plat::HDC dc) {
  Record("CreateCompatibleDC", {Arg(dc)});
  const Handle memory = next_memory_dc_++;
  dcs[memory] = DcState{};
  live_.insert(memory);
  return As<plat::HDC>(memory);
}

plat::BOOL RecordingPlatform::DeleteDC(plat::HDC dc) {
  Record("DeleteDC", {Arg(dc)});
  const Handle number = Number(dc);
  if (number == kPageDc || live_.count(number) == 0) {
    faults.push_back("DeleteDC of a device context the page did not make");
    return plat::FALSE;
  }
  live_.erase(number);
  dcs.erase(number);
  return plat::TRUE;
}

int RecordingPlatform::SetBkMode(plat::HDC dc, int mode) {
  Record("SetBkMode", {Arg(dc), mode});
  DcState* state = StateOf(dc, "SetBkMode");
  if (state == nullptr) return 0;
  const int previous = state->bk_mode;
  state->bk_mode = mode;
  return previous;
}

plat::COLORREF RecordingPlatform::SetTextColor(plat::HDC dc, plat::COLORREF color) {
  Record("SetTextColor", {Arg(dc), color});
  DcState* state = StateOf(dc, "SetTextColor");
  if (state == nullptr) return 0xFFFFFFFFu;
  const plat::COLORREF previous = state->text_color;
  state->text_color = color;
  return previous;
}

plat::UINT RecordingPlatform::SetTextAlign(plat::HDC dc, plat::UINT align) {
  Record("SetTextAlign", {Arg(dc), align});
  DcState* state = StateOf(dc, "SetTextAlign");
  if (state == nullptr) return plat::GDI_ERROR;
  const plat::UINT previous = state->align;
  state->align = align;
  return previous;
}

plat::UINT RecordingPlatform::GetTextAlign(plat::HDC dc) {
  Record("GetTextAlign", {Arg(dc)});
  DcState* state = StateOf(dc, "GetTextAlign");
  return state != nullptr ? state->align : plat::GDI_ERROR;
}

plat::BOOL RecordingPlatform::GetTextExtentPoint32A(plat::HDC dc, plat::LPCSTR text, int length,
                                                    plat::SIZE* size) {
  Record("GetTextExtentPoint32A", {Arg(dc), length}, std::string(text, std::max(length, 0)));
  DcState* state = StateOf(dc, "GetTextExtentPoint32A");
  if (state == nullptr) return plat::FALSE;
  const auto font = fonts.find(state->font);
  const plat::LONG height = font != fonts.end() ? font->second.lfHeight : 0;
  plat::SIZE each{10, height > 0 ? height : 20};
  if (const auto set = extent_per_height.find(height); set != extent_per_height.end()) {
    each = set->second;
  }
  size->cx = each.cx * length;
  size->cy = each.cy;
  return plat::TRUE;
}

plat::BOOL RecordingPlatform::TextOutA(plat::HDC dc, int x, int y, plat::LPCSTR text, int length) {
  const DcState* state = StateOf(dc, "TextOutA");
  Record("TextOutA",
         {Arg(dc), x, y, length, state != nullptr ? static_cast<long long>(state->align) : -1,
          state != nullptr ? static_cast<long long>(state->text_color) : -1},
         std::string(text, std::max(length, 0)));
  if (state != nullptr) calls.back().bk_mode = state->bk_mode;
  return plat::TRUE;
}

plat::BOOL RecordingPlatform::MoveToEx(plat::HDC dc, int x, int y, plat::POINT* previous) {
  Record("MoveToEx", {Arg(dc), x, y, previous != nullptr ? 1 : 0});
  return plat::TRUE;
}

plat::BOOL RecordingPlatform::LineTo(plat::HDC dc, int x, int y) {
  const DcState* state = StateOf(dc, "LineTo");
  Record("LineTo", {Arg(dc), x, y, state != nullptr ? static_cast<long long>(state->pen) : 0});
  return plat::TRUE;
}

plat::BOOL RecordingPlatform::Rectangle(plat::HDC dc, int left, int top, int right, int bottom) {
  const DcState* state = StateOf(dc, "Rectangle");
  Record("Rectangle", {Arg(dc), left, top, right, bottom,
                       state != nullptr ? static_cast<long long>(state->brush) : 0,
                       state != nullptr ? static_cast<long long>(state->pen) : 0});
  return plat::TRUE;
}

plat::BOOL RecordingPlatform::StretchBlt(plat::HDC dest, int dest_x, int dest_y, int dest_width,
                                         int dest_height, plat::HDC source, int source_x,
                                         int source_y, int source_width, int source_height,
                                         plat::DWORD rop) {
  const auto source_state = dcs.find(Number(source));
  Record("StretchBlt",
         {Arg(dest), dest_x, dest_y, dest_width, dest_height, Arg(source), source_x, source_y,
          source_width, source_height, rop,
          source_state != dcs.end() ? static_cast<long long>(source_state->second.bitmap) : 0});
  return plat::TRUE;
}

plat::HANDLE RecordingPlatform::LoadImageA(plat::HINSTANCE instance, plat::LPCSTR name,
                                           plat::UINT type, int width, int height,
                                           plat::UINT flags) {
  Record("LoadImageA", {Arg(instance), type, width, height, flags}, name);
  if (!logo_loads) return nullptr;
  const Handle bitmap = next_bitmap_++;
  live_.insert(bitmap);
  return As<plat::HANDLE>(bitmap);
}

int RecordingPlatform::LoadStringA(plat::HINSTANCE instance, plat::UINT id, plat::LPSTR buffer,
                                   int size) {
  Record("LoadStringA", {Arg(instance), id, size});
  const auto label = labels.find(id);
  if (label == labels.end() || size <= 0) return 0;
  const std::size_t length = std::min(label->second.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, label->second.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

void RecordingPlatform::GetLocalTime(plat::SYSTEMTIME* time) {
  Record("GetLocalTime", {});
  *time = local_time;
}

int RecordingPlatform::Moment(const char* op, plat::LCID locale, plat::DWORD flags,
                              const plat::SYSTEMTIME* time, plat::LPCSTR format,
                              const std::string& answer, plat::LPSTR buffer, int size) {
  Record(op, {locale, flags, format != nullptr ? 1 : 0, size, time->wYear, time->wMonth, time->wDay,
              time->wHour, time->wMinute, time->wSecond});
  if (!moments_format || static_cast<std::size_t>(size) <= answer.size()) {
    std::memset(buffer, '#', static_cast<std::size_t>(std::max(size, 0)));
    return 0;
  }
  std::memcpy(buffer, answer.c_str(), answer.size() + 1);
  return static_cast<int>(answer.size() + 1);
}

int RecordingPlatform::GetDateFormatA(plat::LCID locale, plat::DWORD flags,
                                      const plat::SYSTEMTIME* date, plat::LPCSTR format,
                                      plat::LPSTR buffer, int size) {
  std::string answer = NumberedName("D", date->wDay);
  answer += NumberedName(".", date->wMonth);
  answer += NumberedName(".", date->wYear);
  return Moment("GetDateFormatA", locale, flags, date, format, answer, buffer, size);
}

int RecordingPlatform::GetTimeFormatA(plat::LCID locale, plat::DWORD flags,
                                      const plat::SYSTEMTIME* time, plat::LPCSTR format,
                                      plat::LPSTR buffer, int size) {
  std::string answer = NumberedName("T", time->wHour);
  answer += NumberedName(":", time->wMinute);
  answer += NumberedName(":", time->wSecond);
  return Moment("GetTimeFormatA", locale, flags, time, format, answer, buffer, size);
}

plat::DWORD RecordingPlatform::GetPrivateProfileStringA(plat::LPCSTR section, plat::LPCSTR key,
                                                        plat::LPCSTR default_value,
                                                        plat::LPSTR buffer, plat::DWORD size,
                                                        plat::LPCSTR file_name) {
  template_reads.push_back(std::string(section) + "/" + key);
  if (size != 128) faults.push_back("a template text is read into other than 128 bytes");
  return PlatformWrapper::GetPrivateProfileStringA(section, key, default_value, buffer, size,
                                                   file_name);
}

plat::UINT RecordingPlatform::GetPrivateProfileIntA(plat::LPCSTR section, plat::LPCSTR key,
                                                    int default_value, plat::LPCSTR file_name) {
  template_reads.push_back(std::string(section) + "/" + key);
  return PlatformWrapper::GetPrivateProfileIntA(section, key, default_value, file_name);
}

}  // namespace mctest
