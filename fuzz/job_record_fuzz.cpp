// Feeds arbitrary bytes, as a file of any size, to the loading of a job settings file as start-up
// does it (the bounded whole-file read, the usable check, every field of the view) and to
// makecover-job's description of job settings and receiver list files, read as `show` reads them,
// and to the reading of a receiver list for one page, from the printer's file and from memory:
// both sources must give the same records or both nothing.
// Seeds: a job settings file and a receiver list (fuzz/corpus/job_record).
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "platform/posix/base/bounded_file.h"
#include "platform/posix/posix_platform.h"
#include "store/job_settings.h"
#include "store/party_record.h"
#include "store/receiver_list.h"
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
    path_ = (root_ / "Fax1-FAX_INFO.dat").string();
    std::filesystem::create_directories(root_ / "AppData");
    list_path_ = (root_ / "AppData" / "Fax1-ReceiverInfo.dat").string();
    machine_ = std::make_unique<plat::posix::ScopedMachine>(plat::posix::MachineAtRoot(
        root_.string(), [](const char*) -> const char* { return nullptr; }));
  }
  ~InputFile() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& Write(const std::uint8_t* data, std::size_t size) const {
    WriteTo(path_, data, size);
    return path_;
  }
  // The same bytes as the receiver list of printer Fax1.
  void WriteList(const std::uint8_t* data, std::size_t size) const {
    WriteTo(list_path_, data, size);
  }

 private:
  static void WriteTo(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  std::filesystem::path root_;
  std::string path_;
  std::string list_path_;
  std::unique_ptr<plat::posix::ScopedMachine> machine_;
};

void LoadJobSettings(const std::string& path) {
  plat::DWORD size = 0;
  const mc::HeapBlock file = mc::LoadWholeFile(path.c_str(), mc::kJobSettingsSize, &size);
  if (!file || !mc::JobSettingsUsable(std::span<const std::uint8_t>(file.get(), size))) return;
  const mc::JobSettings job(std::span<std::uint8_t, mc::kJobSettingsSize>(file.get(), size));
  volatile std::size_t sink = job.LogoPath().size() + job.Comment().size();
  for (const auto& f : mc::kPartyFields) {
    sink = sink + mc::ReadField(job.Sender(), f).size();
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

// One page's read of the list: the count the job expects (the list's own, or one off), the first
// record and how many (as a page draws: at most ten rows), all chosen by the input's first bytes.
void ReadReceivers(const std::uint8_t* data, std::size_t size) {
  const auto byte = [&](std::size_t i) { return i < size ? data[i] : std::uint8_t{0}; };
  const auto records = static_cast<std::int32_t>(size / mc::kPartyRecordSize);
  const std::int32_t expected = std::max(1, records + byte(1) % 3 - 1);
  const std::int32_t first = 1 + byte(2) % expected;
  const std::int32_t count = std::min<std::int32_t>(byte(3) % 11, expected - first + 1);

  const mc::ReceiverFile file("Fax1");
  const mc::ReceiverRecords memory(std::vector<std::uint8_t>(data, data + size));
  const std::optional<mc::ReceiverRows> from_file = file.Read(expected, first, count);
  const std::optional<mc::ReceiverRows> from_memory = memory.Read(expected, first, count);
  if (from_file.has_value() != from_memory.has_value()) __builtin_trap();
  if (!from_file) return;
  if (from_file->first() != first || from_file->count() != count || from_memory->first() != first ||
      from_memory->count() != count) {
    __builtin_trap();
  }
  for (std::int32_t number = first; number < first + count; ++number) {
    const mc::PartyBytes a = from_file->Record(number);
    const mc::PartyBytes b = from_memory->Record(number);
    if (std::memcmp(a.data(), b.data(), a.size()) != 0) __builtin_trap();
    for (const auto& f : mc::kPartyFields) {
      if (mc::ReadField(a, f).size() > f.field.width) __builtin_trap();  // stays in its field
    }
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
  input.WriteList(data, size);
  ReadReceivers(data, size);
  return 0;
}
