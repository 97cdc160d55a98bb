// Prints whole cover pages from fuzzed outside input: the job settings record, the layout
// template, the receiver list file and the logo file, through the print loop on the emulated
// printers of a private root (one spooling JSON records, one TIFF G4 fax pages).
//
// Input layout (little-endian; a part cut short by the end of the input is taken as far as it
// goes, the job record padded with zeros):
//   byte 0          bit 0: the printer (0 records, 1 tiff-g4)
//   2004 bytes      the job settings record
//   u32 n, n bytes  the layout template
//   u32 n, n bytes  the receiver list file
//   the rest        the logo file
// The job's logo path is replaced by the root's logo file. Its paper is held to at most
// 300 x 300 mm, its resolution to at most 400 dpi and its page count to 3, so that each input
// prints in milliseconds; larger values take the same paths at a larger scale.
//
// Every page that appears under its spooled name must be whole: records ending with the EndDoc
// record, or a TIFF file.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/print_loop.h"
#include "platform/platform.h"
#include "platform/posix/gdi32/font/font_face.h"
#include "platform/posix/posix_platform.h"
#include "render/cover_run.h"
#include "store/job_settings.h"
#include "store/narrow_text.h"
#include "store/program_key.h"
#include "store/receiver_list.h"
#include "store/record_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrinters[] = {"Records", "G4"};

// The input, cut into its parts.
class InputParts {
 public:
  InputParts(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const std::uint8_t b = rest_[0];
    rest_ = rest_.subspan(1);
    return b;
  }
  std::span<const std::uint8_t> Bytes(std::size_t count) {
    const std::size_t n = count < rest_.size() ? count : rest_.size();
    const std::span<const std::uint8_t> part = rest_.first(n);
    rest_ = rest_.subspan(n);
    return part;
  }
  std::span<const std::uint8_t> Sized() {
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= std::uint32_t(Byte()) << (8 * i);
    return Bytes(n);
  }
  std::span<const std::uint8_t> Rest() { return Bytes(rest_.size()); }

 private:
  std::span<const std::uint8_t> rest_;
};

void WriteFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The private root, made once per process and removed at its end.
struct Root {
  fs::path path;
  std::unique_ptr<plat::posix::ScopedMachine> machine;
  plat::HMODULE labels = nullptr;
  Root() {
    char pattern[] = "/tmp/makecover-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    path = pattern;
    std::ofstream(path / "printers.ini") << "[Records]\nDriver=VZ 5220DX (FAX) Driver\n"
                                            "Format=records\n"
                                            "[G4]\nDriver=VZ 5220DX (FAX) Driver\n"
                                            "Format=tiff-g4\n";
    fs::create_directories(path / "AppData");
    machine = std::make_unique<plat::posix::ScopedMachine>(MakeMachine());
    labels = plat::LoadLibraryA("QEVAREC.DLL");
  }
  plat::posix::Machine MakeMachine() const {
    return plat::posix::MachineAtRoot(path.string(),
                                      [](const char*) -> const char* { return nullptr; });
  }
  // Each input is a run of its own: a machine reads its template once, so the next input's
  // template needs the machine built anew.
  void NewRun() const { machine->Replace(MakeMachine()); }
  // Also gives the font libraries' process-wide caches back, as the program does at its end.
  ~Root() {
    plat::FreeLibrary(labels);
    plat::posix::RealizedFont::ReleaseAll();
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

std::int16_t Within(std::int16_t value, std::int16_t limit) {
  return static_cast<std::int16_t>(value % (limit + 1));
}

// Holds the job to small pages and a few of them (see the top of the file).
void HoldToSmallPages(std::span<std::uint8_t, mc::kJobSettingsSize> job) {
  const mc::JobSettings view(job);
  mc::WriteInt16(job, mc::job::kPaperWidth, Within(view.PaperWidth(), 3000));
  mc::WriteInt16(job, mc::job::kPaperLength, Within(view.PaperLength(), 3000));
  mc::WriteInt16(job, mc::job::kYResolution, Within(view.YResolution(), 400));
  mc::WriteInt16(job, mc::job::kReceiverCount, Within(view.ReceiverCount(), 3));
}

void PointLogoAt(std::span<std::uint8_t, mc::kJobSettingsSize> job, const std::string& path) {
  std::uint8_t* field = job.data() + mc::job::kLogoPath.offset;
  std::fill(field, field + mc::job::kLogoPath.width, 0);
  std::copy(path.begin(), path.end(), field);
}

bool Whole(const fs::path& page, bool records) {
  std::ifstream in(page, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (records) {
    const std::string_view end = "{\"op\":\"EndDoc\"}\n";
    return bytes.size() >= end.size() &&
           bytes.compare(bytes.size() - end.size(), end.size(), end) == 0;
  }
  return bytes.rfind("II*", 0) == 0 || bytes.rfind("MM", 0) == 0;
}

// Checks the pages spooled and empties the temporary folder for the next input.
void CheckAndClearPages(const fs::path& temp, bool records) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(temp, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".tmp1") == 0 &&
        !Whole(entry.path(), records)) {
      std::abort();  // a half-written page under its final name
    }
    fs::remove(entry.path(), ec);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Root root;
  InputParts input(data, size);
  const bool records = (input.Byte() & 1) == 0;
  const char* printer = records ? kPrinters[0] : kPrinters[1];

  std::array<std::uint8_t, mc::kJobSettingsSize> job{};
  const std::span<const std::uint8_t> job_bytes = input.Bytes(job.size());
  std::copy(job_bytes.begin(), job_bytes.end(), job.begin());
  WriteFile(root.path / "makecover.INI", input.Sized());
  root.NewRun();
  WriteFile(root.path / "AppData" / (std::string(printer) + "-ReceiverInfo.dat"), input.Sized());
  WriteFile(root.path / "logo.bmp", input.Rest());

  const std::span<std::uint8_t, mc::kJobSettingsSize> record(job);
  HoldToSmallPages(record);
  PointLogoAt(record, (root.path / "logo.bmp").string());
  if (!mc::JobSettingsUsable(record)) return 0;
  mc::CoverRun run;
  run.job = mc::JobRecord(record);
  mc::CopyText(run.template_path, sizeof run.template_path, (root.path / "makecover.INI").string());
  run.labels = root.labels;
  run.printer_name = printer;
  if (!mc::FormProgramKey(printer, run.program_key)) std::abort();
  run.receivers = std::make_unique<mc::ReceiverFile>(printer);
  mc::SpoolFilesPublished outputs(run.program_key);
  mc::RunPrintLoop(run, outputs);
  CheckAndClearPages(root.path / "Temp", records);
  return 0;
}
