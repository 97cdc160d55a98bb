#include "tests/support/job_file.h"

#include <fstream>

#include "store/job_settings.h"
#include "store/record_encoder.h"

namespace mctest {

std::vector<std::uint8_t> Job::Bytes() const {
  mc::JobFields fields;
  fields.paper_width = paper_width;
  fields.paper_length = paper_length;
  fields.orientation = orientation;
  fields.style = style;
  fields.receivers_on = receivers_on;
  fields.page_per_receiver = page_per_receiver;
  fields.receiver_count = receiver_count;
  fields.y_resolution = y_resolution;
  fields.paper_size = paper_size;
  const auto bytes = mc::JobSettingsBytes(fields);
  return {bytes.begin(), bytes.end()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> SenderAndCommentArgs() {
  return {"--sender-name",       "Ada Lovelace",
          "--sender-company",    "Analytical Engines Ltd",
          "--sender-department", "Sales",
          "--sender-phone",      "+44 20 7946 0000",
          "--sender-fax",        "+44 20 7946 0009",
          "--sender-email",      "ada@example.com",
          "--comment",           "Please find the quotation attached."};
}

void AddPrinter(const std::filesystem::path& root, const std::string& name,
                const std::string& format, const std::string& extra_lines) {
  std::ofstream(root / "printers.ini", std::ios::app)
      << "[" << name << "]\nDriver=VZ 5220DX (FAX) Driver\nFormat=" << format << "\n"
      << extra_lines;
}

}  // namespace mctest
