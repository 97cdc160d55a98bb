// Runs makecover's own entry (MakeCoverMain) under a platform layer that notes every drawing
// call of the page with the answer the real GDI gives, so the Windows page can be compared with
// the Linux build's `records` of the same job:
//
//   page_calls.exe spool CALLS_FILE TAIL...
//       prints through the printer as makecover.exe does (the Wine PostScript page is spooled
//       as usual) and writes the page's calls to CALLS_FILE;
//   page_calls.exe dib CALLS_FILE BITS_FILE WIDTH HEIGHT TAIL...
//       draws the page on a memory device context that holds a 1-bit DIB section of WIDTH x
//       HEIGHT pixels (the raster path of the system's own GDI) instead of the printer's, and
//       writes its bits to BITS_FILE as a PBM (P4) picture, black = ink.
//
// The calls are JSON lines with the field names of the `records` format: StartPage, TextOut
// (x, y, text, align, bkMode, font height and weight, cx and cy as GetTextExtentPoint32A
// answers on the page, ascent from GetTextMetricsA, the ends of each character from
// GetTextExtentExPointA), Line (x1, y1, x2, y2, penWidth),
// Rectangle and StretchBlt. Every call goes on to the real backend unchanged (in dib mode, the
// spooler calls stop at the memory device context). Exits with MakeCoverMain's code, or 100
// when the files cannot be written.
#include "app/make_cover_main.h"
#include "platform/platform.h"

#include "platform/win32/windows_headers.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::string JsonText(const char* text, int length) {
  std::string out = "\"";
  for (int i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x80) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);  // Latin-1 (the tests print ASCII)
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The page in memory: a memory device context with a 1-bit DIB section selected, white.
class DibPage {
 public:
  DibPage(int width, int height) : width_(width), height_(height) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = -height;  // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.colours[1] = RGBQUAD{255, 255, 255, 0};
    dc_ = ::CreateCompatibleDC(nullptr);
    bitmap_ = ::CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits_,
                                 nullptr, 0);
    if (dc_ == nullptr || bitmap_ == nullptr) return;
    old_bitmap_ = ::SelectObject(dc_, bitmap_);
    ::PatBlt(dc_, 0, 0, width, height, WHITENESS);
  }
  ~DibPage() {
    if (old_bitmap_ != nullptr) ::SelectObject(dc_, old_bitmap_);
    if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
    if (dc_ != nullptr) ::DeleteDC(dc_);
  }
  DibPage(const DibPage&) = delete;
  DibPage& operator=(const DibPage&) = delete;

  bool ok() const { return bits_ != nullptr; }
  plat::HDC dc() const { return reinterpret_cast<plat::HDC>(dc_); }

  // PBM rows are whole bytes, ink 1; DIB rows are 4-byte aligned, white 1.
  bool Save(const char* path) const {
    ::GdiFlush();
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P4\n%d %d\n", width_, height_);
    const int row_bytes = (width_ + 7) / 8;
    const int stride = (width_ + 31) / 32 * 4;
    std::vector<unsigned char> row(static_cast<std::size_t>(row_bytes));
    const auto* bits = static_cast<const unsigned char*>(bits_);
    bool written = true;
    for (int y = 0; y < height_ && written; ++y) {
      for (int i = 0; i < row_bytes; ++i)
        row[i] = static_cast<unsigned char>(~bits[y * stride + i]);
      written = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return std::fclose(file) == 0 && written;
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  void* bits_ = nullptr;
};

class NotingPlatform : public plat::PlatformWrapper {
 public:
  NotingPlatform(plat::Platform& target, FILE* calls, DibPage* page)
      : PlatformWrapper(target), calls_(calls), page_(page) {}

  const std::string& failure() const { return failure_; }
  void set_bits_file(const char* path) { bits_file_ = path; }

  plat::HDC CreateDCA(plat::LPCSTR driver, plat::LPCSTR device, plat::LPCSTR output,
                      const plat::DEVMODEA* mode) override {
    if (page_ != nullptr) return page_->dc();
    return PlatformWrapper::CreateDCA(driver, device, output, mode);
  }
  plat::BOOL DeleteDC(plat::HDC dc) override {
    if (page_ != nullptr && dc == page_->dc()) return 1;  // the page owns it
    return PlatformWrapper::DeleteDC(dc);
  }
  int StartDocA(plat::HDC dc, const plat::DOCINFOA* doc) override {
    return page_ != nullptr ? 1 : PlatformWrapper::StartDocA(dc, doc);
  }
  int StartPage(plat::HDC dc) override {
    std::fprintf(calls_, "{\"op\":\"StartPage\"}\n");
    return page_ != nullptr ? 1 : PlatformWrapper::StartPage(dc);
  }
  int EndPage(plat::HDC dc) override {
    std::fprintf(calls_, "{\"op\":\"EndPage\"}\n");
    if (page_ == nullptr) return PlatformWrapper::EndPage(dc);
    if (!page_->Save(bits_file_.c_str())) failure_ = "cannot write " + bits_file_;
    return 1;
  }
  int EndDoc(plat::HDC dc) override { return page_ != nullptr ? 1 : PlatformWrapper::EndDoc(dc); }

  plat::HFONT CreateFontIndirectA(const plat::LOGFONTA* font) override {
    plat::HFONT made = PlatformWrapper::CreateFontIndirectA(font);
    if (made != nullptr) fonts_[made] = *font;
    return made;
  }
  plat::HPEN CreatePen(int style, int width, plat::COLORREF colour) override {
    plat::HPEN made = PlatformWrapper::CreatePen(style, width, colour);
    if (made != nullptr) pens_[made] = width;
    return made;
  }
  plat::HGDIOBJ SelectObject(plat::HDC dc, plat::HGDIOBJ object) override {
    if (fonts_.count(static_cast<plat::HFONT>(object)) != 0)
      font_ = static_cast<plat::HFONT>(object);
    if (pens_.count(static_cast<plat::HPEN>(object)) != 0) pen_ = static_cast<plat::HPEN>(object);
    return PlatformWrapper::SelectObject(dc, object);
  }
  int SetBkMode(plat::HDC dc, int mode) override {
    bk_mode_ = mode;
    return PlatformWrapper::SetBkMode(dc, mode);
  }
  plat::UINT SetTextAlign(plat::HDC dc, plat::UINT align) override {
    align_ = align;
    return PlatformWrapper::SetTextAlign(dc, align);
  }

  plat::BOOL TextOutA(plat::HDC dc, int x, int y, plat::LPCSTR text, int length) override {
    plat::SIZE extent{};
    PlatformWrapper::GetTextExtentPoint32A(dc, text, length, &extent);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(reinterpret_cast<HDC>(dc), &metrics);
    // Where GDI puts each glyph: the extent of the text up to and with each character.
    std::vector<INT> ends(static_cast<std::size_t>(length > 0 ? length : 1));
    SIZE whole{};
    ::GetTextExtentExPointA(reinterpret_cast<HDC>(dc), text, length, 0, nullptr, ends.data(),
                            &whole);
    std::string ends_json;
    for (int i = 0; i < length; ++i) {
      if (i > 0) ends_json += ',';
      ends_json += std::to_string(ends[i]);
    }
    const auto font = fonts_.find(font_);
    std::fprintf(calls_,
                 "{\"op\":\"TextOut\",\"x\":%d,\"y\":%d,\"text\":%s,\"align\":%u,\"bkMode\":%d,"
                 "\"font\":{\"height\":%ld,\"weight\":%ld},\"cx\":%ld,\"cy\":%ld,\"ascent\":%ld,"
                 "\"ends\":[%s]}\n",
                 x, y, JsonText(text, length).c_str(), align_, bk_mode_,
                 font != fonts_.end() ? static_cast<long>(font->second.lfHeight) : 0L,
                 font != fonts_.end() ? static_cast<long>(font->second.lfWeight) : 0L,
                 static_cast<long>(extent.cx), static_cast<long>(extent.cy),
                 static_cast<long>(metrics.tmAscent), ends_json.c_str());
    return PlatformWrapper::TextOutA(dc, x, y, text, length);
  }
  plat::BOOL MoveToEx(plat::HDC dc, int x, int y, plat::POINT* previous) override {
    x_ = x;
    y_ = y;
    return PlatformWrapper::MoveToEx(dc, x, y, previous);
  }
  plat::BOOL LineTo(plat::HDC dc, int x, int y) override {
    std::fprintf(calls_,
                 "{\"op\":\"Line\",\"x1\":%d,\"y1\":%d,\"x2\":%d,\"y2\":%d,\"penWidth\":%d}\n", x_,
                 y_, x, y, PenWidth());
    x_ = x;
    y_ = y;
    return PlatformWrapper::LineTo(dc, x, y);
  }
  plat::BOOL Rectangle(plat::HDC dc, int left, int top, int right, int bottom) override {
    std::fprintf(calls_,
                 "{\"op\":\"Rectangle\",\"left\":%d,\"top\":%d,\"right\":%d,\"bottom\":%d,"
                 "\"penWidth\":%d}\n",
                 left, top, right, bottom, PenWidth());
    return PlatformWrapper::Rectangle(dc, left, top, right, bottom);
  }
  plat::BOOL StretchBlt(plat::HDC dest, int x, int y, int w, int h, plat::HDC source, int sx,
                        int sy, int sw, int sh, plat::DWORD rop) override {
    std::fprintf(calls_,
                 "{\"op\":\"StretchBlt\",\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"srcW\":%d,"
                 "\"srcH\":%d,\"rop\":%lu}\n",
                 x, y, w, h, sw, sh, static_cast<unsigned long>(rop));
    return PlatformWrapper::StretchBlt(dest, x, y, w, h, source, sx, sy, sw, sh, rop);
  }

 private:
  int PenWidth() const {
    const auto pen = pens_.find(pen_);
    return pen != pens_.end() ? pen->second : 1;  // the stock black pen
  }

  FILE* calls_;
  DibPage* page_;
  std::string bits_file_;
  std::string failure_;
  std::map<plat::HFONT, plat::LOGFONTA> fonts_;
  std::map<plat::HPEN, int> pens_;
  plat::HFONT font_ = nullptr;
  plat::HPEN pen_ = nullptr;
  plat::UINT align_ = 0;
  int bk_mode_ = 2;  // OPAQUE, as a new device context has it
  int x_ = 0;
  int y_ = 0;
};

int Usage() {
  std::fprintf(stderr,
               "usage: page_calls spool CALLS_FILE TAIL... | "
               "page_calls dib CALLS_FILE BITS_FILE WIDTH HEIGHT TAIL...\n");
  return 100;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string mode = argv[1];
  const bool dib = mode == "dib";
  if (!dib && mode != "spool") return Usage();
  if (dib && argc < 7) return Usage();
  const int first_tail = dib ? 6 : 3;
  std::string tail;
  for (int i = first_tail; i < argc; ++i) tail += std::string(i > first_tail ? " " : "") + argv[i];

  FILE* calls = std::fopen(argv[2], "w");
  if (calls == nullptr) {
    std::fprintf(stderr, "page_calls: cannot write %s\n", argv[2]);
    return 100;
  }
  DibPage* page = nullptr;
  DibPage dib_page(dib ? std::atoi(argv[4]) : 1, dib ? std::atoi(argv[5]) : 1);
  if (dib) {
    if (!dib_page.ok()) {
      std::fprintf(stderr, "page_calls: no DIB section of %s x %s\n", argv[4], argv[5]);
      return 100;
    }
    page = &dib_page;
  }
  NotingPlatform noting(plat::DefaultPlatform(), calls, page);
  if (dib) noting.set_bits_file(argv[3]);
  int code = 0;
  {
    plat::ScopedPlatform scoped(noting);
    code = MakeCoverMain(reinterpret_cast<plat::HINSTANCE>(::GetModuleHandleA(nullptr)), nullptr,
                         tail.data(), 0);
  }
  if (std::fclose(calls) != 0 || !noting.failure().empty()) {
    std::fprintf(stderr, "page_calls: %s\n",
                 noting.failure().empty() ? "cannot write the calls" : noting.failure().c_str());
    return 100;
  }
  return code;
}
