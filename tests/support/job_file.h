// Job settings records and emulated printers for tests, built byte by byte.
#ifndef MAKECOVER_TESTS_SUPPORT_JOB_FILE_H_
#define MAKECOVER_TESTS_SUPPORT_JOB_FILE_H_

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/job_settings.h"

namespace mctest {

struct Job {
  std::int16_t paper_width = 2100;
  std::int16_t paper_length = 2970;
  std::int16_t orientation = 1;
  std::int16_t style = 1;
  std::int16_t receivers_on = 0;
  std::int16_t page_per_receiver = 0;
  std::int16_t receiver_count = 0;
  std::int16_t y_resolution = 200;
  std::int16_t paper_size = 9;

  std::vector<std::uint8_t> Bytes() const {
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
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// makecover-job's options for the sender block of the test jobs and their comment.
inline std::vector<std::string> SenderAndCommentArgs() {
  return {"--sender-name",       "Ada Lovelace",
          "--sender-company",    "Analytical Engines Ltd",
          "--sender-department", "Sales",
          "--sender-phone",      "+44 20 7946 0000",
          "--sender-fax",        "+44 20 7946 0009",
          "--sender-email",      "ada@example.com",
          "--comment",           "Please find the quotation attached."};
}

// Appends a printer section to <root>/printers.ini.
inline void AddPrinter(const std::filesystem::path& root, const std::string& name,
                       const std::string& format, const std::string& extra_lines = "") {
  std::ofstream(root / "printers.ini", std::ios::app)
      << "[" << name << "]\nDriver=VZ 5220DX (FAX) Driver\nFormat=" << format << "\n"
      << extra_lines;
}

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_JOB_FILE_H_
