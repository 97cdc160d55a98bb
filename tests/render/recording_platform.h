// A Platform that stands in for GDI and records every GDI call the renderer makes, in order,
// with its arguments. Private-profile and string calls go on to the real backend (the template
// is a real file); no GDI call reaches it.
//
// Handles are made up: each object the fake creates has its own number; the page's device
// context starts with its own default font, pen, brush and bitmap selected. Text extents are
// `extent_per_height[lfHeight]` for each character (cx times the length, cy as given), or 10 per
// character and lfHeight (20 for 0) high. It keeps what GDI keeps per device context (selected
// objects, alignment, colour, background mode) and notes faults a real GDI would not forgive:
// deleting an object that is still selected, deleting twice, selecting a deleted object.
//
// Labels, the clock and its formats have fixed answers: LoadStringA gives `labels[id]` (cut to
// the buffer as Windows cuts it) or 0 with the buffer untouched; GetLocalTime gives
// `local_time`; GetDateFormatA writes "D<day>.<month>.<year>" and GetTimeFormatA
// "T<hour>:<minute>:<second>" of the time they are handed, or, with `moments_format` false,
// fail: 0, with the buffer filled with '#' and no NUL.
#ifndef MAKECOVER_TESTS_RENDER_RECORDING_PLATFORM_H_
#define MAKECOVER_TESTS_RENDER_RECORDING_PLATFORM_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mctest {

using Handle = std::uintptr_t;

// Numbers of the handles the fake hands out.
constexpr Handle kPageDc = 0x7000;
constexpr Handle kDefaultFont = 0x6001, kDefaultPen = 0x6002, kDefaultBrush = 0x6003,
                 kDefaultBitmap = 0x6004;
constexpr Handle kFirstFont = 0x1000, kFirstPen = 0x2000, kFirstBitmap = 0x3000,
                 kFirstMemoryDc = 0x4000, kStockBase = 0x5000;

enum class Kind { kFont, kPen, kBrush, kBitmap, kOther };
Kind KindOf(Handle object);

inline plat::HDC PageDc() { return reinterpret_cast<plat::HDC>(kPageDc); }

struct Call {
  std::string op;
  std::vector<long long> args;  // integers and handle numbers, in the call's order
  std::string text;             // the text of a text call, the name of a file
  int bk_mode = 0;              // TextOutA: the background mode it drew in
};

struct DcState {
  Handle font = kDefaultFont;
  Handle pen = kDefaultPen;
  Handle brush = kDefaultBrush;
  Handle bitmap = kDefaultBitmap;
  plat::UINT align = 0;
  plat::COLORREF text_color = 0;
  int bk_mode = plat::OPAQUE;
};

class RecordingPlatform : public plat::PlatformWrapper {
 public:
  using PlatformWrapper::PlatformWrapper;

  // Settings of the fake.
  std::map<plat::LONG, plat::SIZE> extent_per_height;
  plat::LONG bitmap_width = 200, bitmap_height = 100;
  bool logo_loads = true;
  bool bitmap_size_readable = true;
  std::map<plat::UINT, std::string> labels;
  plat::SYSTEMTIME local_time{2031, 12, 3, 24, 13, 5, 9, 0};
  bool moments_format = true;

  // What it saw.
  std::vector<Call> calls;                  // every GDI call and text-block call
  std::vector<std::string> template_reads;  // "SECTION/KEY" of each profile read
  std::map<Handle, plat::LOGFONTA> fonts;   // each font made, by handle
  std::vector<std::string> faults;          // what a real GDI would refuse
  std::map<Handle, DcState> dcs{{kPageDc, {}}};

  // Forgets every call and object, as for a new device context; keeps the settings above.
  void Clear();

  // The calls named `op`, in order.
  std::vector<Call> Of(const std::string& op) const;
  // The names of all calls, in order.
  std::vector<std::string> Ops() const;
  // Objects made by the page and not deleted.
  std::vector<Handle> Leaked() const;
  // The state of the page's device context now.
  const DcState& Page() const { return dcs.at(kPageDc); }
  void Record(const std::string& op, std::vector<long long> args, std::string text = "");

  plat::HFONT CreateFontIndirectA(const plat::LOGFONTA* logfont) override;
  plat::HPEN CreatePen(int style, int width, plat::COLORREF color) override;
  plat::HGDIOBJ GetStockObject(int index) override;
  plat::HGDIOBJ SelectObject(plat::HDC dc, plat::HGDIOBJ object) override;
  plat::BOOL DeleteObject(plat::HGDIOBJ object) override;
  int GetObjectA(plat::HANDLE object, int size, void* buffer) override;
  plat::HDC CreateCompatibleDC(plat::HDC dc) override;
  plat::BOOL DeleteDC(plat::HDC dc) override;
  int SetBkMode(plat::HDC dc, int mode) override;
  plat::COLORREF SetTextColor(plat::HDC dc, plat::COLORREF color) override;
  plat::UINT SetTextAlign(plat::HDC dc, plat::UINT align) override;
  plat::UINT GetTextAlign(plat::HDC dc) override;
  plat::BOOL GetTextExtentPoint32A(plat::HDC dc, plat::LPCSTR text, int length,
                                   plat::SIZE* size) override;
  plat::BOOL TextOutA(plat::HDC dc, int x, int y, plat::LPCSTR text, int length) override;
  plat::BOOL MoveToEx(plat::HDC dc, int x, int y, plat::POINT* previous) override;
  plat::BOOL LineTo(plat::HDC dc, int x, int y) override;
  plat::BOOL Rectangle(plat::HDC dc, int left, int top, int right, int bottom) override;
  plat::BOOL StretchBlt(plat::HDC dest, int dest_x, int dest_y, int dest_width, int dest_height,
                        plat::HDC source, int source_x, int source_y, int source_width,
                        int source_height, plat::DWORD rop) override;
  plat::HANDLE LoadImageA(plat::HINSTANCE instance, plat::LPCSTR name, plat::UINT type, int width,
                          int height, plat::UINT flags) override;
  int LoadStringA(plat::HINSTANCE instance, plat::UINT id, plat::LPSTR buffer, int size) override;
  void GetLocalTime(plat::SYSTEMTIME* time) override;
  int GetDateFormatA(plat::LCID locale, plat::DWORD flags, const plat::SYSTEMTIME* date,
                     plat::LPCSTR format, plat::LPSTR buffer, int size) override;
  int GetTimeFormatA(plat::LCID locale, plat::DWORD flags, const plat::SYSTEMTIME* time,
                     plat::LPCSTR format, plat::LPSTR buffer, int size) override;
  plat::DWORD GetPrivateProfileStringA(plat::LPCSTR section, plat::LPCSTR key,
                                       plat::LPCSTR default_value, plat::LPSTR buffer,
                                       plat::DWORD size, plat::LPCSTR file_name) override;
  plat::UINT GetPrivateProfileIntA(plat::LPCSTR section, plat::LPCSTR key, int default_value,
                                   plat::LPCSTR file_name) override;

 private:
  DcState* StateOf(plat::HDC dc, const char* op);
  bool IsSelected(Handle object) const;
  int Moment(const char* op, plat::LCID locale, plat::DWORD flags, const plat::SYSTEMTIME* time,
             plat::LPCSTR format, const std::string& answer, plat::LPSTR buffer, int size);

  Handle next_font_ = kFirstFont, next_pen_ = kFirstPen, next_bitmap_ = kFirstBitmap,
         next_memory_dc_ = kFirstMemoryDc;
  std::set<Handle> live_;     // made and not yet deleted
  std::set<Handle> deleted_;  // made and deleted
};

}  // namespace mctest

#endif  // MAKECOVER_TESTS_RENDER_RECORDING_PLATFORM_H_
