// makecover-faxcover: a cover page command (CoverCmd) for HylaFAX's sendfax. It takes faxcover's
// options (tools/faxcover_options.h), draws the page with makecover's core on the emulated fax
// printer in a private MAKECOVER_ROOT (tools/private_root.h) and writes the one page, PostScript
// unless --format names another, to standard output or the -o file. sendfax reads standard
// output and standard error as one stream, so nothing else is ever printed there, save on
// failure: one line on standard error and exit code 2 for bad input, 1 when the page could not be
// made.
//
// The shipped template and the label libraries are looked for beside the program, then in
// <program folder>/../share/makecover (an installed program).
//
// Test facilities: MAKECOVER_FAXCOVER_FORMAT=records prints the page in the emulated printer's
// `records` format (JSON lines of the drawing calls); MAKECOVER_FAXCOVER_TEST_STOP=1 makes the
// run stop itself (SIGSTOP) once its temporary folder holds the page (the receiver's data), so that
// a test can send it a signal there.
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

#include <sys/stat.h>
#include <unistd.h>

#include "app/driver_model_table.h"
#include "app/print_loop.h"
#include "platform/platform.h"
#include "platform/posix/base/bounded_file.h"
#include "platform/posix/base/removed_on_signal.h"
#include "platform/posix/gdi32/font/font_face.h"
#include "platform/posix/kernel32/local_clock.h"
#include "platform/posix/user32/load_image.h"
#include "render/cover_run.h"
#include "store/job_settings.h"
#include "store/narrow_text.h"
#include "store/program_key.h"
#include "store/receiver_list.h"
#include "store/record_bytes.h"
#include "store/record_encoder.h"
#include "tools/makecover-faxcover/faxcover_job.h"
#include "tools/makecover-faxcover/faxcover_options.h"
#include "tools/makecover-faxcover/faxcover_settings.h"
#include "tools/makecover-faxcover/hylafax_library.h"
#include "tools/makecover-faxcover/hylafax_page_size.h"
#include "tools/makecover-faxcover/layout_template_choice.h"
#include "tools/makecover-faxcover/message_text.h"
#include "tools/makecover-faxcover/page_output.h"
#include "tools/makecover-faxcover/private_root.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitFailed = 1;
constexpr int kExitBadInput = 2;
constexpr char kPrinter[] = "HylaFAX";
constexpr char kFormatVariable[] = "MAKECOVER_FAXCOVER_FORMAT";
constexpr char kStopVariable[] = "MAKECOVER_FAXCOVER_TEST_STOP";
constexpr std::string_view kFormats[] = {"ps", "pdf", "tiff-g3", "tiff-g4", "png"};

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
  error = "--format: " + mc::tools::Quoted(format) + " is not ps, pdf, tiff-g3, tiff-g4 or png";
  return false;
}

// The one page file the run spooled (<root>/Temp/CP_XXXX.tmp1), or "".
std::string SpooledPage(const std::string& root) {
  std::vector<fs::path> pages;
  std::error_code error;
  for (fs::directory_iterator it(fs::path(root) / "Temp", error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".tmp1") pages.push_back(it->path());
  }
  return pages.size() == 1 ? pages[0].string() : std::string();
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

// Prints the run's page with the core.
void PrintWithCore(mc::CoverRun& run) {
  mc::RunPrintLoop(run);
  plat::FreeLibrary(run.labels);
  run.labels = nullptr;
  plat::posix::RealizedFont::ReleaseAll();
}

// Lays out the private root the emulated printer prints in: the printer, the code page, the
// template and the logo (the job's settings and its receiver stay in memory).
Refusal PrepareRoot(const std::string& root, const std::string& format, mc::tools::FaxcoverJob& job,
                    const std::string& template_bytes, const std::string& logo_bytes) {
  const std::string printers =
      std::string("[") + kPrinter + "]\nDriver=" + job.driver_name + "\nFormat=" + format + "\n";
  const std::string system = "[System]\nCodePage=" + std::to_string(job.code_page) + "\n";
  const std::string logo_path = root + "/logo.bmp";
  bool written = mc::tools::WriteNewFile(root + "/printers.ini", printers) &&
                 mc::tools::WriteNewFile(root + "/system.ini", system) &&
                 mc::tools::WriteNewFile(root + "/makecover.INI", template_bytes);
  if (written && job.logo_file) {
    written = mc::tools::WriteNewFile(logo_path, logo_bytes) &&
              mc::FitsField(mc::job::kLogoPath, logo_path);
    job.settings.logo_path = logo_path;
  }
  if (!written)
    return {kExitFailed, "cannot lay out the temporary folder " + mc::tools::Quoted(root)};
  return {};
}

Refusal Run(std::span<const std::string_view> args) {
  mc::tools::FaxcoverOptions options;
  std::string error;
  if (!mc::tools::ParseFaxcoverOptions(args, options, error)) return {kExitBadInput, error};
  if (options.help) {
    std::cout << mc::tools::FaxcoverUsage() << std::flush;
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
  if (!mc::tools::MakeFaxcoverJob(options, settings, page_sizes, plat::posix::ReadLocalClock(), job,
                                  error)) {
    return {error == mc::tools::kOutOfMemory ? kExitFailed : kExitBadInput, error};
  }
  if (!job.template_file) {
    if (const char* named = std::getenv("FAXCOVER"); named != nullptr) job.template_file = named;
  }
  if (job.template_file) {
    job.template_file = mc::tools::ResolveTemplateName(*job.template_file, hylafax);
  }
  const std::string resources = ResourceFolder();
  const int style = job.settings.style;
  std::string template_bytes;
  if (!mc::tools::ChooseLayoutTemplate(job.template_file, resources + "/makecover.INI", style,
                                       template_bytes, error)) {
    return {kExitBadInput, error};
  }
  std::string logo_bytes;
  if (job.logo_file) {
    plat::posix::FileRead read =
        plat::posix::ReadBoundedFile(*job.logo_file, plat::posix::kMaxImageFileBytes);
    if (!read.ok()) {
      return {kExitBadInput,
              "--logo: cannot read " + mc::tools::Quoted(*job.logo_file) + ": " +
                  plat::posix::DescribeReadFault(read, plat::posix::kMaxImageFileBytes)};
    }
    logo_bytes = std::move(read.bytes);
  }

  // The page, with the receiver's data, lies in the temporary folder once it is printed, until the
  // folder is removed: no signal ends the run in between (it acts once the folder is gone).
  static constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,
                                           SIGALRM, SIGUSR1, SIGUSR2};
  const plat::posix::SignalsHeld hold(kEndingSignals);
  const mc::tools::PrivateRoot root;
  if (!root.ok()) return {kExitFailed, "cannot make a temporary folder"};
  if (Refusal r = PrepareRoot(root.path(), format, job, template_bytes, logo_bytes); r.code != 0) {
    return r;
  }
  mc::CoverRun run;
  if (!MakeRun(root.path() + "/makecover.INI", resources, job, run)) {
    return {kExitFailed, "a text does not fit its field of the job"};
  }
  PrintWithCore(run);
  if (std::getenv(kStopVariable) != nullptr) ::raise(SIGSTOP);
  if (hold.Stopping()) return {kExitFailed, "stopped by a signal"};
  const std::string page_file = SpooledPage(root.path());
  if (page_file.empty()) return {kExitFailed, "the emulated printer made no page"};
  const plat::posix::FileRead page = plat::posix::ReadBoundedFile(page_file, 256u << 20);
  if (!page.ok()) return {kExitFailed, "cannot read the page the printer made"};
  if (!mc::tools::WritePage(options.output, page.bytes, error)) return {kExitFailed, error};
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
    const Refusal result = Run(args);
    if (result.code != 0) std::cerr << "makecover-faxcover: " << result.message << "\n";
    return result.code;
  } catch (const std::exception& e) {
    std::cerr << "makecover-faxcover: stopped: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "makecover-faxcover: stopped by an unexpected failure\n";
  }
  return kExitFailed;
}
