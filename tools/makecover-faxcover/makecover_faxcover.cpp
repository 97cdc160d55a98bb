// makecover-faxcover: a cover page command (CoverCmd) for HylaFAX's sendfax, and the page maker
// of the other Linux fax senders. It takes faxcover's options (faxcover_options.h), builds the
// run (render/cover_run.h) and the emulated machine (platform/posix/base/machine.h) in memory,
// draws the page with makecover's core on the machine's one printer, whose port is a memory file
// of this process, and writes the one page, PostScript unless --format names another, to
// standard output or the -o file (page_output.h). It writes no other file: no root, no registry,
// no temporary folder. sendfax reads standard output and standard error as one stream, so
// nothing else is ever printed there, save on failure: one line on standard error and exit code
// 2 for bad input, 1 when the page could not be made.
//
// The shipped template and the label libraries are looked for beside the program, then in
// <program folder>/../share/makecover (an installed program). The template and the logo are read
// where they lie (held_file.h).
//
// Test facilities: MAKECOVER_FAXCOVER_FORMAT=records prints the page in the emulated printer's
// `records` format (JSON lines of the drawing calls); MAKECOVER_FAXCOVER_TEST_STOP=1 makes the
// run stop itself (SIGSTOP) once the page (the receiver's data) is drawn and before it is put in
// place, so that a test can send it a signal there.
#include <array>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/driver_model_table.h"
#include "app/page_outputs.h"
#include "app/print_loop.h"
#include "makecover_version.h"
#include "platform/platform.h"
#include "platform/posix/base/bounded_file.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/base/removed_on_signal.h"
#include "platform/posix/base/unique_fd.h"
#include "platform/posix/gdi32/font/font_face.h"
#include "platform/posix/kernel32/local_clock.h"
#include "platform/posix/kernel32/profile_reader.h"
#include "platform/posix/kernel32/system_locale.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/user32/load_image.h"
#include "platform/posix/user32/ui_language.h"
#include "render/cover_run.h"
#include "store/job_settings.h"
#include "store/narrow_text.h"
#include "store/program_key.h"
#include "store/receiver_list.h"
#include "store/record_bytes.h"
#include "store/record_encoder.h"
#include "tools/makecover-faxcover/fax_resolution_choice.h"
#include "tools/makecover-faxcover/faxcover_job.h"
#include "tools/makecover-faxcover/faxcover_options.h"
#include "tools/makecover-faxcover/faxcover_settings.h"
#include "tools/makecover-faxcover/held_file.h"
#include "tools/makecover-faxcover/hylafax_library.h"
#include "tools/makecover-faxcover/hylafax_page_size.h"
#include "tools/makecover-faxcover/layout_template_choice.h"
#include "tools/makecover-faxcover/message_text.h"
#include "tools/makecover-faxcover/mgetty_cover.h"
#include "tools/makecover-faxcover/page_output.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitFailed = 1;
constexpr int kExitBadInput = 2;
constexpr char kPrinter[] = "HylaFAX";
constexpr char kFormatVariable[] = "MAKECOVER_FAXCOVER_FORMAT";
constexpr char kStopVariable[] = "MAKECOVER_FAXCOVER_TEST_STOP";
constexpr std::string_view kFormats[] = {"ps", "pdf", "tiff-g3", "tiff-g4", "png", "g3"};

// A refusal: the message and the exit code.
struct Refusal {
  int code = 0;
  std::string message;
};

// Where the shipped template and the label libraries lie: beside this program, else in the
// share/makecover folder of the prefix it is installed in.
std::string ResourceFolder() {
  std::error_code ignored;
  const fs::path program = fs::read_symlink("/proc/self/exe", ignored).parent_path();
  const fs::path installed = program.parent_path() / "share" / "makecover";
  if (!fs::exists(program / "makecover.INI", ignored) &&
      fs::exists(installed / "makecover.INI", ignored)) {
    return installed.string();
  }
  return program.string();
}

// The printer's page format: --format, else PostScript; the test format when asked for.
bool PageFormat(const std::optional<std::string>& asked, std::string& format, std::string& error) {
  const char* test = std::getenv(kFormatVariable);
  if (test != nullptr && std::string_view(test) == "records") {
    format = "records";
    return true;
  }
  format = asked.value_or("ps");
  for (const std::string_view known : kFormats) {
    if (format == known) return true;
  }
  error = "--format: " + mc::tools::Quoted(format) + " is not ps, pdf, tiff-g3, tiff-g4, png or g3";
  return false;
}

// The local time: the host's, or the time the test facility fixes.
plat::SYSTEMTIME LocalTime() {
  const std::optional<plat::SYSTEMTIME> fixed =
      plat::posix::FixedLocalTime(plat::posix::ProcessVariable);
  return fixed ? *fixed : plat::posix::HostLocalTime();
}

// The machine the page is drawn on, in memory: the job's code page, the locale and interface
// language of the environment, and one printer, of the job's driver and the page's format, whose
// port is `port`. No root: no registry, no application-data or temporary folder.
plat::posix::Machine FrontEndMachine(const mc::tools::FaxcoverJob& job, const std::string& format,
                                     int port) {
  plat::posix::Machine machine;
  machine.code_page = job.code_page;
  machine.locale = &plat::posix::SystemLocaleOf(nullptr, plat::posix::ProcessVariable);
  machine.ui_language = plat::posix::UiLanguageOf(nullptr, plat::posix::ProcessVariable);
  machine.fixed_local_time = plat::posix::FixedLocalTime(plat::posix::ProcessVariable);
  machine.printers = std::make_shared<const plat::posix::Profile>(plat::posix::Profile::Parse(
      std::string("[") + kPrinter + "]\nDriver=" + job.driver_name + "\nFormat=" + format + "\n"));
  machine.ports.push_back({kPrinter, port});
  return machine;
}

// All bytes of the memory file `fd`; false when it cannot be read or holds more than `limit`.
bool ReadMemoryFile(int fd, std::size_t limit, std::string& bytes) {
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0 || static_cast<std::size_t>(size) > limit) return false;
  bytes.resize(static_cast<std::size_t>(size));
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t got =
        ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// The run of the job, made in memory: its settings and its receiver's record as the record
// encoder lays them out, the template, the label library of its driver, its date text and extra
// lines (the comment wrapping with them). False when a text does not fit its field.
bool MakeRun(const std::string& template_path, const std::string& resources,
             const mc::tools::FaxcoverJob& job, mc::CoverRun& run) {
  std::array<std::uint8_t, mc::kJobSettingsSize> settings{};
  std::vector<std::uint8_t> receiver(mc::kPartyRecordSize);
  if (mc::EncodeJobSettings(job.settings, settings) ||
      mc::EncodePartyRecord(job.receiver, std::span<std::uint8_t, mc::kPartyRecordSize>(
                                              receiver.data(), receiver.size()))) {
    return false;
  }
  run.job = mc::JobRecord(settings);
  run.receivers = std::make_unique<mc::ReceiverRecords>(std::move(receiver));
  mc::CopyText(run.template_path, sizeof run.template_path, template_path);
  run.printer_name = kPrinter;
  mc::FormProgramKey(kPrinter, run.program_key);
  run.fixed_date_text = job.date_text;
  run.extra_comment_lines = job.extra_lines;
  run.comment_wraps = true;
  char library[mc::kLabelLibraryNameSize] = {};
  mc::LabelLibraryFileName(job.driver_name.c_str(), library);
  run.labels = plat::LoadLibraryA((resources + "/" + library).c_str());
  return true;
}

// Prints the run's page with the core to the printer's port; false when no page was printed.
bool PrintWithCore(mc::CoverRun& run) {
  mc::PrinterPort port;
  mc::RunPrintLoop(run, port);
  plat::FreeLibrary(run.labels);
  run.labels = nullptr;
  plat::posix::RealizedFont::ReleaseAll();
  return port.pages() == 1;
}

Refusal Run(std::string_view program, std::span<const std::string_view> args) {
  mc::tools::FaxcoverOptions options;
  std::string error;
  const bool parsed =
      mc::tools::IsMgettyCall(program, args)
          ? mc::tools::ParseMgettyArguments(args, std::getenv("normal_res"), options, error)
          : mc::tools::ParseFaxcoverOptions(args, options, error);
  if (!parsed) return {kExitBadInput, error};
  if (options.help) {
    std::cout << mc::tools::FaxcoverUsage() << std::flush;
    return {};
  }
  if (options.version) {
    std::cout << "makecover-faxcover " MAKECOVER_VERSION "\n" << std::flush;
    return {};
  }
  std::string format;
  if (!PageFormat(options.format, format, error)) return {kExitBadInput, error};
  mc::tools::FaxcoverSettings settings;
  if (!mc::tools::LoadFaxcoverSettings(settings, error)) return {kExitBadInput, error};
  const std::vector<std::string> hylafax = mc::tools::HylafaxLibraryFolders();
  std::vector<mc::tools::HylafaxPageSize> page_sizes;
  if (!mc::tools::LoadPageSizes(hylafax, page_sizes, error)) return {kExitBadInput, error};
  mc::tools::FaxcoverJob job;
  if (!mc::tools::MakeFaxcoverJob(options, settings, page_sizes, LocalTime(), job, error)) {
    return {error == mc::tools::kOutOfMemory ? kExitFailed : kExitBadInput, error};
  }
  if (const auto y_resolution = mc::tools::FaxYResolution(options.resolution, format, error)) {
    job.settings.y_resolution = *y_resolution;
  } else if (!error.empty()) {
    return {kExitBadInput, error};
  }
  if (!job.template_file) {
    if (const char* named = std::getenv("FAXCOVER"); named != nullptr) job.template_file = named;
  }
  if (job.template_file) {
    job.template_file = mc::tools::ResolveTemplateName(*job.template_file, hylafax);
  }
  const std::string resources = ResourceFolder();
  const int style = job.settings.style;
  mc::tools::HeldFile template_file;
  if (!mc::tools::ChooseLayoutTemplate(job.template_file, resources + "/makecover.INI", style,
                                       template_file, error)) {
    return {kExitBadInput, error};
  }
  mc::tools::HeldFile logo_file;
  if (job.logo_file) {
    logo_file.Open(*job.logo_file);
    const plat::posix::FileRead read =
        plat::posix::ReadBoundedFile(logo_file.name(), plat::posix::kMaxImageFileBytes);
    if (!read.ok()) {
      return {kExitBadInput,
              "--logo: cannot read " + mc::tools::Quoted(*job.logo_file) + ": " +
                  plat::posix::DescribeReadFault(read, plat::posix::kMaxImageFileBytes)};
    }
    job.settings.logo_path = logo_file.name();
  }

  // The printer's port: a memory file, so that the page is put in place only once it is whole.
  const plat::posix::UniqueFd page_file(::memfd_create("makecover-faxcover page", MFD_CLOEXEC));
  if (page_file.get() < 0) return {kExitFailed, "cannot hold the page in memory"};
  std::string page;
  {
    const plat::posix::ScopedMachine machine(FrontEndMachine(job, format, page_file.get()));
    mc::CoverRun run;
    if (!MakeRun(template_file.name(), resources, job, run)) {
      return {kExitFailed, "a text does not fit its field of the job"};
    }
    if (!PrintWithCore(run)) return {kExitFailed, "the emulated printer made no page"};
  }
  if (!ReadMemoryFile(page_file.get(), 256u << 20, page)) {
    return {kExitFailed, "cannot read the page the printer made"};
  }
  if (std::getenv(kStopVariable) != nullptr) ::raise(SIGSTOP);
  // No signal ends the run while its page is put in place (it acts once that is done).
  static constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,
                                           SIGALRM, SIGUSR1, SIGUSR2};
  const plat::posix::SignalsHeld hold(kEndingSignals);
  if (!mc::tools::WritePage(options.output, page, error)) return {kExitFailed, error};
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  // -D formats in the user's locale.
  std::setlocale(LC_TIME, "");
  try {
    const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    const Refusal result = Run(argc > 0 ? argv[0] : "", args);
    if (result.code != 0) std::cerr << "makecover-faxcover: " << result.message << "\n";
    return result.code;
  } catch (const std::exception& e) {
    std::cerr << "makecover-faxcover: stopped: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "makecover-faxcover: stopped by an unexpected failure\n";
  }
  return kExitFailed;
}
