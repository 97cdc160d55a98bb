// The records format: one JSON object per line, in call order.
#include <nlohmann/json.hpp>

#include "platform/posix/faxdrv/page_writer.h"

namespace plat::posix {
namespace {

class RecordsWriter : public PageWriter {
 public:
  explicit RecordsWriter(SafeOutputFile& file) : file_(file) {}

  bool Record(const nlohmann::json& record) override {
    // Text that is not valid UTF-8 is replaced rather than refused.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    return file_.Write(line.data(), line.size());
  }
  bool WritePage(cairo_surface_t*, const PageGeometry&) override { return true; }
  bool Finish() override { return true; }

 private:
  SafeOutputFile& file_;
};

}  // namespace

std::unique_ptr<PageWriter> MakeRecordsWriter(SafeOutputFile& file) {
  return std::make_unique<RecordsWriter>(file);
}

}  // namespace plat::posix
