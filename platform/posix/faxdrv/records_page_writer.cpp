// The records format: one JSON object per line, in call order. Pages are still drawn (on an
// RGB24 page) so that drawing behaves as it does for the other formats.
#include <nlohmann/json.hpp>

#include "platform/posix/faxdrv/page_writer.h"

namespace plat::posix {
namespace {

class RecordsWriter final : public PageWriter, public JobRecords {
 public:
  RecordsWriter(const PageGeometry& geometry, SafeOutputFile& file, RgbPage& page)
      : geometry_(geometry), file_(file), page_(page) {}

  JobRecords* Records() override { return this; }
  void Add(const nlohmann::json& record) override {
    // Text that is not valid UTF-8 is replaced rather than refused.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    if (!file_.Write(line.data(), line.size())) whole_ = false;
  }
  void Lose() override { whole_ = false; }
  cairo_surface_t* BeginPage() override {
    if (!page_.made() && !page_.Make(geometry_.width, geometry_.height)) return nullptr;
    page_.Clear();
    return page_.surface();
  }
  bool EndPage() override { return whole_; }
  bool Finish() override { return whole_; }

 private:
  PageGeometry geometry_;
  SafeOutputFile& file_;
  RgbPage& page_;
  bool whole_ = true;  // every record of the job written
};

}  // namespace

std::unique_ptr<PageWriter> MakeRecordsWriter(const PageGeometry& geometry, SafeOutputFile& file,
                                              RgbPage& page) {
  return std::make_unique<RecordsWriter>(geometry, file, page);
}

}  // namespace plat::posix
