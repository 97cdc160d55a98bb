#include "tests/support/job_file.h"

#include <fstream>

#include "store/job_settings.h"

namespace mctest {

std::vector<std::uint8_t> Job::Bytes() const {
  std::vector<std::uint8_t> bytes(mc::kJobSettingsSize, 0);
  mc::WriteInt16(bytes, mc::job::kPaperWidth, paper_width);
  mc::WriteInt16(bytes, mc::job::kPaperLength, paper_length);
  mc::WriteInt16(bytes, mc::job::kOrientation, orientation);
  mc::WriteInt16(bytes, mc::job::kStyle, style);
  mc::WriteInt16(bytes, mc::job::kReceiversOn, receivers_on);
  mc::WriteInt16(bytes, mc::job::kPagePerReceiver, page_per_receiver);
  mc::WriteInt16(bytes, mc::job::kReceiverCount, receiver_count);
  mc::WriteInt16(bytes, mc::job::kYResolution, y_resolution);
  mc::WriteInt16(bytes, mc::job::kPaperSize, paper_size);
  return bytes;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void AddPrinter(const std::filesystem::path& root, const std::string& name,
                const std::string& format, const std::string& extra_lines) {
  std::ofstream(root / "printers.ini", std::ios::app)
      << "[" << name << "]\nDriver=VZ 5220DX (FAX) Driver\nFormat=" << format << "\n"
      << extra_lines;
}

}  // namespace mctest
