// Feeds arbitrary bytes, as a file of any size, to the loading of a job settings file as start-up
// does it (the bounded whole-file read, the usable check, every field of the view) and to
// makecover-job's description of job settings and receiver list files, read as `show` reads them.
// Seeds: a job settings file and a receiver list (fuzz/corpus/job_record).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

#include "platform/posix/base/bounded_file.h"
#include "store/job_settings.h"
#include "store/party_record.h"
#include "store/whole_file.h"
#include "tools/makecover-job/job_file_description.h"

namespace {

// A private emulation root for the process, holding the file each input is written to; removed
// at the end.
class InputFile {
 public:
  InputFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mc-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    root_ = pattern;
    ::setenv("MAKECOVER_ROOT", root_.c_str(), 1);
    path_ = (root_ / "Fax1-FAX_INFO.dat").string();
  }
  ~InputFile() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& Write(const std::uint8_t* data, std::size_t size) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path_;
  }

 private:
  std::filesystem::path root_;
  std::string path_;
};

void LoadJobSettings(const std::string& path) {
  plat::DWORD size = 0;
  const mc::HeapBlock file = mc::LoadWholeFile(path.c_str(), mc::kJobSettingsSize, &size);
  if (!file || !mc::JobSettingsUsable(std::span<const std::uint8_t>(file.get(), size))) return;
  const mc::JobSettings job(std::span<std::uint8_t, mc::kJobSettingsSize>(file.get(), size));
  volatile std::size_t sink = job.LogoPath().size() + job.Comment().size();
  for (const auto& f : mc::tools::kPartyFields) {
    sink = sink + mc::ReadText(job.Sender(), f.field).size();
  }
  (void)sink;
}

void DescribeFile(const std::string& path, unsigned code_page) {
  const plat::posix::FileRead read = plat::posix::ReadBoundedFile(path, mc::kMaxReceiverListBytes);
  if (!read.ok()) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
  std::string out;
  std::string error;
  if (!mc::tools::DescribeJobFile(std::span(bytes, read.bytes.size()), code_page, out, error) &&
      error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const InputFile input;
  const std::string& path = input.Write(data, size);
  LoadJobSettings(path);
  // Code page chosen by the first byte among a few single- and double-byte ones.
  const unsigned kCodePages[] = {1252, 932, 936, 949, 950, 65001, 1251, 20127};
  DescribeFile(path, size > 0 ? kCodePages[data[0] % std::size(kCodePages)] : 1252);
  return 0;
}
