// Job settings records (through the record encoder) and emulated printers for tests.
#ifndef MAKECOVER_TESTS_SUPPORT_JOB_FILE_H_
#define MAKECOVER_TESTS_SUPPORT_JOB_FILE_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

  // The 2004-byte record with these fields and zeros elsewhere.
  std::vector<std::uint8_t> Bytes() const;
};

// Writes `bytes` to `path`, making its folder.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// makecover-job's options for the sender block of the test jobs and their comment.
std::vector<std::string> SenderAndCommentArgs();

// Appends a printer section to <root>/printers.ini.
void AddPrinter(const std::filesystem::path& root, const std::string& name,
                const std::string& format, const std::string& extra_lines = "");

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_JOB_FILE_H_
