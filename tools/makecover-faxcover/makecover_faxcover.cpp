// makecover-faxcover: a cover page command (CoverCmd) for HylaFAX's sendfax. It takes faxcover's
// options (tools/faxcover_options.h), draws the page with makecover's core on the emulated fax
// printer in a private MAKECOVER_ROOT (tools/private_root.h) and writes the one PostScript page
// to standard output. sendfax reads standard output and standard error as one stream, so nothing
// else is ever printed there, save on failure: one line on standard error and exit code 2 for
// bad input, 1 when the page could not be made.
//
// Test facility: MAKECOVER_FAXCOVER_FORMAT=records prints the page in the emulated printer's
// `records` format (JSON lines of the drawing calls) instead of PostScript.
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
#include "platform/posix/gdi32/font_face.h"
#include "platform/posix/kernel32/local_clock.h"
#include "platform/posix/user32/load_image.h"
#include "render/cover_run.h"
#include "store/job_settings.h"
#include "store/narrow_text.h"
#include "store/program_key.h"
#include "store/receiver_list.h"
#include "store/record_bytes.h"
#include "tools/makecover-faxcover/faxcover_job.h"
#include "tools/makecover-faxcover/faxcover_options.h"
#include "tools/makecover-faxcover/faxcover_settings.h"
#include "tools/makecover-faxcover/layout_template_choice.h"
#include "tools/makecover-faxcover/private_root.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitFailed = 1;
constexpr int kExitBadInput = 2;
constexpr char kPrinter[] = "HylaFAX";
constexpr char kFormatVariable[] = "MAKECOVER_FAXCOVER_FORMAT";

// A refusal: the message and the exit code.
struct Refusal {
  int code = 0;
  std::string message;
};

// The folder of this program, where the shipped template and the label libraries lie.
std::string ProgramFolder() {
  std::error_code ignored;
  return fs::read_symlink("/proc/self/exe", ignored).parent_path().string();
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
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

// Prints the job's page with the core, on a run made of the job: its settings, the template,
// the label library of its driver, its date text and extra lines, and its receiver list.
void PrintWithCore(const std::string& root, mc::tools::FaxcoverJob& job) {
  mc::CoverRun run;
  run.job = mc::JobRecord(job.settings);
  mc::CopyText(run.template_path, sizeof run.template_path, root + "/makecover.INI");
  run.printer_name = kPrinter;
  mc::FormProgramKey(kPrinter, run.program_key);
  run.receivers = std::make_unique<mc::ReceiverFile>(kPrinter);
  run.fixed_date_text = job.date_text;
  run.extra_comment_lines = job.extra_lines;
  char library[mc::kLabelLibraryNameSize] = {};
  mc::LabelLibraryFileName(job.driver_name.c_str(), library);
  run.labels = plat::LoadLibraryA(library);
  mc::RunPrintLoop(run);
  plat::FreeLibrary(run.labels);
  plat::posix::RealizedFont::ReleaseAll();
}

// Lays out the private root: the printer, the code page, the template, the logo and the
// receiver list.
Refusal PrepareRoot(const std::string& root, mc::tools::FaxcoverJob& job,
                    const std::string& template_bytes, const std::string& logo_bytes) {
  const char* format = std::getenv(kFormatVariable);
  const std::string printers =
      std::string("[") + kPrinter + "]\nDriver=" + job.driver_name + "\nFormat=" +
      (format != nullptr && std::string_view(format) == "records" ? "records" : "ps") + "\n";
  const std::string system = "[System]\nCodePage=" + std::to_string(job.code_page) + "\n";
  const std::string logo_path = root + "/logo.bmp";
  const std::string_view receiver(reinterpret_cast<const char*>(job.receiver.data()),
                                  job.receiver.size());
  bool written =
      mc::tools::WriteNewFile(root + "/printers.ini", printers) &&
      mc::tools::WriteNewFile(root + "/system.ini", system) &&
      mc::tools::WriteNewFile(root + "/makecover.INI", template_bytes) &&
      ::mkdir((root + "/AppData").c_str(), 0700) == 0 &&
      mc::tools::WriteNewFile(root + "/AppData/" + kPrinter + "-ReceiverInfo.dat", receiver);
  if (written && job.logo_file) {
    written = mc::tools::WriteNewFile(logo_path, logo_bytes) &&
              mc::WriteText(job.settings, mc::job::kLogoPath, logo_path);
  }
  if (!written) return {kExitFailed, "cannot lay out the temporary folder " + root};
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
  mc::tools::FaxcoverSettings settings;
  if (!mc::tools::LoadFaxcoverSettings(settings, error)) return {kExitBadInput, error};
  mc::tools::FaxcoverJob job;
  if (!mc::tools::MakeFaxcoverJob(options, settings, plat::posix::ReadLocalClock(), job, error)) {
    return {kExitBadInput, error};
  }
  if (!job.template_file) {
    if (const char* named = std::getenv("FAXCOVER"); named != nullptr) job.template_file = named;
  }
  const int style = mc::ReadInt16(job.settings, mc::job::kStyle);
  std::string template_bytes;
  if (!mc::tools::ChooseLayoutTemplate(job.template_file, ProgramFolder() + "/makecover.INI", style,
                                       template_bytes, error)) {
    return {kExitBadInput, error};
  }
  std::string logo_bytes;
  if (job.logo_file) {
    plat::posix::FileRead read =
        plat::posix::ReadBoundedFile(*job.logo_file, plat::posix::kMaxImageFileBytes);
    if (!read.ok()) {
      return {kExitBadInput,
              "--logo: cannot read " + *job.logo_file + ": " +
                  plat::posix::DescribeReadFault(read, plat::posix::kMaxImageFileBytes)};
    }
    logo_bytes = std::move(read.bytes);
  }

  const mc::tools::PrivateRoot root;
  if (!root.ok()) return {kExitFailed, "cannot make a temporary folder"};
  if (Refusal r = PrepareRoot(root.path(), job, template_bytes, logo_bytes); r.code != 0) return r;
  PrintWithCore(root.path(), job);
  const std::string page_file = SpooledPage(root.path());
  if (page_file.empty()) return {kExitFailed, "the emulated printer made no page"};
  const plat::posix::FileRead page = plat::posix::ReadBoundedFile(page_file, 256u << 20);
  if (!page.ok()) return {kExitFailed, "cannot read the page the printer made"};
  if (!WriteAll(STDOUT_FILENO, page.bytes)) return {kExitFailed, "cannot write the page"};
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
