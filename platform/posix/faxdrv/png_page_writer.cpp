// The png format: the job's one page as drawn (colour kept).
#include "platform/posix/faxdrv/page_writer.h"

namespace plat::posix {
namespace {

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<SafeOutputFile*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

class PngWriter : public PageWriter {
 public:
  explicit PngWriter(SafeOutputFile& file) : file_(file) {}

  // A PNG file holds one image.
  bool TakesAnotherPage(int pages) const override { return pages == 0; }
  bool WritePage(cairo_surface_t* page, const PageGeometry&) override {
    return cairo_surface_write_to_png_stream(page, WriteToFile, &file_) == CAIRO_STATUS_SUCCESS;
  }
  bool Finish() override { return true; }

 private:
  SafeOutputFile& file_;
};

}  // namespace

std::unique_ptr<PageWriter> MakePngWriter(SafeOutputFile& file) {
  return std::make_unique<PngWriter>(file);
}

}  // namespace plat::posix
