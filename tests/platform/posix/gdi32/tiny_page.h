// Small printer pages for GDI tests: a fresh root with printers of tiny custom paper, and one
// open page on a printer device context.
#ifndef MAKECOVER_TESTS_PLATFORM_POSIX_GDI32_TINY_PAGE_H_
#define MAKECOVER_TESTS_PLATFORM_POSIX_GDI32_TINY_PAGE_H_

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/posix/gdi32/print_dc.h"
#include "tests/support/temp_root.h"

namespace mctest {

// 20 x 10 mm at 200 dpi: 157 x 78 pixels.
inline constexpr int kTinyWidth = 157;
inline constexpr int kTinyHeight = 78;

inline void WriteTinyPrinters(TempRoot& root) {
  const char* paper = "PaperSize=256\nPaperWidth=200\nPaperLength=100\nYResolution=200\n";
  std::ofstream(root / "printers.ini") << "[Fax]\nFormat=tiff-g4\n"
                                       << paper << "[Colour]\nFormat=png\nColor=1\n"
                                       << paper << "[Rec]\nFormat=records\n"
                                       << paper
                                       // Class F at 98 lines per inch: drawn at 98 dpi,
                                       // stretched across onto rows of 204 dpi.
                                       << "[G3]\nFormat=tiff-g3\nPaperSize=256\nPaperWidth=200\n"
                                       << "PaperLength=100\nYResolution=98\n";
  root.Reload();
}

// A printer device context with an open page, ended and deleted with the object.
class TinyPage {
 public:
  TinyPage(TempRoot& root, const char* printer)
      : output_((root / "page.out").string()), records_(std::string(printer) == "Rec") {
    WriteTinyPrinters(root);
    dc_ = plat::posix::CreateDCA("WINSPOOL", printer, nullptr, nullptr);
    EXPECT_NE(dc_, nullptr);
    plat::DOCINFOA doc{sizeof(plat::DOCINFOA), "MAKE COVER PAGE", output_.c_str(), nullptr, 0};
    EXPECT_GT(plat::posix::StartDocA(dc_, &doc), 0);
    EXPECT_GT(plat::posix::StartPage(dc_), 0);
  }
  ~TinyPage() { End(); }
  TinyPage(const TinyPage&) = delete;
  TinyPage& operator=(const TinyPage&) = delete;

  plat::HDC dc() const { return dc_; }
  cairo_surface_t* surface() const { return plat::posix::PrintDcFromHandle(dc_)->surface(); }

  // Ends the page and the job; the records of the records printer "Rec", one object per line.
  std::vector<nlohmann::json> End() {
    if (dc_ == nullptr) return {};
    plat::posix::EndPage(dc_);
    plat::posix::EndDoc(dc_);
    plat::posix::DeleteDC(dc_);
    dc_ = nullptr;
    std::vector<nlohmann::json> records;
    if (!records_) return records;
    std::ifstream in(output_);
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
    return records;
  }

 private:
  std::string output_;
  bool records_;
  plat::HDC dc_ = nullptr;
};

}  // namespace mctest

#endif  // MAKECOVER_TESTS_PLATFORM_POSIX_GDI32_TINY_PAGE_H_
