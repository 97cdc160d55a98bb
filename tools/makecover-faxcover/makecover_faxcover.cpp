// makecover-faxcover: a cover page command (CoverCmd) for HylaFAX's sendfax, and the page maker
// of the other Linux fax senders. It takes faxcover's options (faxcover_options.h), builds the
// run (render/cover_run.h) and the emulated machine (platform/posix/base/machine.h) in memory,
// draws the page with makecover's core on the machine's one printer, whose port is a memory file
// of this process, and writes the one page, PostScript unless --format names another, to
// standard output or the -o file (page_output.h). It writes no other file: no root, no registry,
// no temporary folder. sendfax reads standard output and standard error as one stream, so
// nothing else is ever printed there, save on failure: one line on standard error and exit code
// 2 for bad input, 1 when the page could not be made. sendfax shows the user neither stream, so
// every such line, and every warning (a value cut to its field), also goes to syslog (facility
// LOG_USER, ident makecover-faxcover). A warning goes to standard error only when that is not
// the page's stream (standard output), so that it never lands in the page.
//
// The shipped template and the label libraries are looked for beside the program, then in
// <program folder>/../share/makecover (an installed program). The template and the logo are read
// where they lie (held_file.h).
//
// Test facilities: MAKECOVER_FAXCOVER_FORMAT=records prints the page in the emulated printer's
// `records` format (JSON lines of the drawing calls); MAKECOVER_FAXCOVER_TEST_STOP makes the run
// stop itself (SIGSTOP), so that a test can send it a signal there: =naming once the -o page lies
// whole in its temporary file and before that is named (page_output.h), any other value once the
// page (the receiver's data) is drawn and before it is written.
#include <algorithm>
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
#include <syslog.h>
#include <unistd.h>

#include "app/driver_model_table.h"
#include "app/page_outputs.h"
#include "app/print_loop.h"
#include "makecover_version.h"
#include "platform/platform.h"
#include "platform/posix/base/bounded_file.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/base/unique_fd.h"
#include "platform/posix/gdi32/font/font_face.h"
#include "platform/posix/kernel32/code_page.h"
#include "platform/posix/kernel32/local_clock.h"
#include "platform/posix/kernel32/profile_reader.h"
#include "platform/posix/kernel32/system_locale.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/user32/load_image.h"
#include "platform/posix/user32/ui_language.h"
#include "render/cover_run.h"
#include "render/page_metrics.h"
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
#include "tools/makecover-faxcover/ghostscript.h"
#include "tools/makecover-faxcover/held_file.h"
#include "tools/makecover-faxcover/hylafax_library.h"
#include "tools/makecover-faxcover/hylafax_page_size.h"
#include "tools/makecover-faxcover/label_language.h"
#include "tools/makecover-faxcover/layout_template_choice.h"
#include "tools/makecover-faxcover/logo_fit.h"
#include "tools/makecover-faxcover/logo_image.h"
#include "tools/makecover-faxcover/message_text.h"
#include "tools/makecover-faxcover/mgetty_cover.h"
#include "tools/makecover-faxcover/page_output.h"
#include "tools/makecover-faxcover/site_template.h"
#include "tools/makecover-faxcover/value_place.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitFailed = 1;
constexpr int kExitBadInput = 2;
constexpr char kPrinter[] = "HylaFAX";
constexpr char kFormatVariable[] = "MAKECOVER_FAXCOVER_FORMAT";
constexpr char kStopVariable[] = "MAKECOVER_FAXCOVER_TEST_STOP";
constexpr std::string_view kFormats[] = {"ps", "pdf", "tiff-g3", "tiff-g4", "png", "g3"};

// One message, to syslog and, unless it would land in the page, to standard error.
void Report(int priority, const std::string& message, bool always_on_stderr) {
  ::openlog("makecover-faxcover", LOG_PID, LOG_USER);
  ::syslog(priority, "%s", message.c_str());
  ::closelog();
  struct stat out {};
  struct stat err {};
  const bool stderr_is_page = ::fstat(STDOUT_FILENO, &out) == 0 &&
                              ::fstat(STDERR_FILENO, &err) == 0 && out.st_dev == err.st_dev &&
                              out.st_ino == err.st_ino;
  if (always_on_stderr || !stderr_is_page) std::cerr << "makecover-faxcover: " << message << "\n";
}

// The signals held back while the page's file holds a name of its own before it is in place.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2};

// How the page is written: the signals above held back only while a hidden name holds it, and the
// test's stop before it is named.
mc::tools::PageOutputOptions OutputOptions() {
  mc::tools::PageOutputOptions options;
  options.held_signals = kEndingSignals;
  const char* stop = std::getenv(kStopVariable);
  if (stop != nullptr && std::string_view(stop) == "naming") {
    options.before_naming = [] { ::raise(SIGSTOP); };
  }
  return options;
}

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
  // The label libraries' language is the one gettext would choose (label_language.h).
  const mc::tools::LabelLanguage language =
      mc::tools::ChooseLabelLanguage(plat::posix::ProcessVariable);
  // English where the job's code page cannot hold that language's labels with its values.
  const std::string locale_name =
      job.label_language == language.language ? language.locale_name : std::string("en");
  machine.ui_language = plat::posix::LanguageFromLocaleName(locale_name)
                            .value_or(plat::posix::UiLanguageOf(nullptr, [](const char*) {
                              return static_cast<const char*>(nullptr);
                            }));
  machine.fixed_local_time = plat::posix::FixedLocalTime(plat::posix::ProcessVariable);
  machine.printers = std::make_shared<const plat::posix::Profile>(plat::posix::Profile::Parse(
      std::string("[") + kPrinter + "]\nDriver=" + job.driver_name + "\nFormat=" + format + "\n"));
  machine.ports.push_back({kPrinter, port});
  return machine;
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

// Draws the job's page in `format` into `page`; a refusal (code 0: drawn).
Refusal DrawPage(const mc::tools::FaxcoverJob& job, const std::string& template_path,
                 const std::string& resources, const std::string& format, std::string& page) {
  // The printer's port: a memory file, so that the page is put in place only once it is whole.
  const plat::posix::UniqueFd page_file(::memfd_create("makecover-faxcover page", MFD_CLOEXEC));
  if (page_file.get() < 0) return {kExitFailed, "cannot hold the page in memory"};
  {
    const plat::posix::ScopedMachine machine(FrontEndMachine(job, format, page_file.get()));
    mc::CoverRun run;
    if (!MakeRun(template_path, resources, job, run)) {
      return {kExitFailed, "a text does not fit its field of the job"};
    }
    if (!PrintWithCore(run)) return {kExitFailed, "the emulated printer made no page"};
  }
  if (!mc::tools::ReadMemoryFile(page_file.get(), 256u << 20, page)) {
    return {kExitFailed, "cannot read the page the printer made"};
  }
  return {};
}

// Cuts every value of the sender block, the receiver's row and the date line that runs past its
// place on the page (value_place.h) to the characters that fit, with "…", and one warning for its
// option.
// `records` is the page as it is then, without the logo.
Refusal FitValuesToPage(const std::string& template_path, const std::string& resources,
                        mc::tools::FaxcoverJob& job, std::string& records) {
  struct Placed {
    const char* what;
    std::string* narrow;
  };
  mc::PartyFields& sender = job.settings.sender;
  const Placed values[] = {
      {"-f", &sender.entry2726},       {"-X", &sender.entry2728},       {"-L", &sender.entry2727},
      {"-V", &sender.entry2729},       {"-N", &sender.entry2730},       {"-M", &sender.entry2731},
      {"-t", &job.receiver.entry2726}, {"-n", &job.receiver.entry2730}, {"-D", &job.date_text},
  };
  const mc::PageMetrics metrics =
      mc::ComputePageMetrics(job.settings.paper_width, job.settings.paper_length,
                             job.settings.orientation, job.settings.y_resolution);
  const std::string ellipsis = "\u2026";
  // Each pass measures the page again; a cut measured from the mean width may need a second.
  const bool logo_on = job.settings.logo_on != 0;
  job.settings.logo_on = 0;
  for (int pass = 0; pass < 4; ++pass) {
    if (Refusal r = DrawPage(job, template_path, resources, "records", records); r.code != 0) {
      return r;
    }
    bool cut_any = false;
    for (const Placed& value : values) {
      std::string utf8;
      if (value.narrow->empty() ||
          !plat::posix::CodePageToUtf8(*value.narrow, job.code_page, utf8)) {
        continue;
      }
      const std::optional<std::size_t> keep =
          mc::tools::CharactersInPlace(records, utf8, metrics.PageWidth);
      if (!keep) continue;
      std::string start = utf8;
      for (const std::string& end : {ellipsis, std::string("...")}) {
        if (start.ends_with(end)) start.resize(start.size() - end.size());
      }
      std::string narrow;
      if (!plat::posix::Utf8ToCodePage(mc::tools::CutToCharacters(start, *keep, job.code_page),
                                       job.code_page, narrow) ||
          narrow == *value.narrow) {
        continue;
      }
      *value.narrow = std::move(narrow);
      cut_any = true;
      const std::string warning = std::string(value.what) + ": the text is cut to " +
                                  std::to_string(*keep) +
                                  " characters, what its place on the page holds";
      std::erase_if(job.warnings, [&value](const std::string& w) {
        return w.starts_with(std::string(value.what) + ": ");
      });
      job.warnings.push_back(warning);
    }
    if (!cut_any) {
      job.settings.logo_on = logo_on ? 1 : 0;
      return {};
    }
  }
  // Cut four times and still measured past its place: the page as the last cut left it.
  job.settings.logo_on = logo_on ? 1 : 0;
  return DrawPage(job, template_path, resources, "records", records);
}

// Puts the logo `image` into the free area (logo_fit.h) of the page `records` drew without it,
// scaled to the area and held in `held` as a BMP file.
Refusal FitLogoToPage(const plat::posix::DecodedBitmap& image, const std::string& what,
                      const std::string& records, mc::tools::FaxcoverJob& job,
                      mc::tools::HeldFile& held) {
  const mc::PageMetrics metrics =
      mc::ComputePageMetrics(job.settings.paper_width, job.settings.paper_length,
                             job.settings.orientation, job.settings.y_resolution);
  const std::optional<mc::tools::LogoFit> fit =
      mc::tools::FitLogo(image.width, image.height, metrics.PageWidth, metrics.PageHeight,
                         metrics.PenUnit, mc::tools::DrawnBoxes(records));
  if (!fit) return {kExitBadInput, what + ": the page has no free area for the logo"};
  if (!held.HoldBytes(mc::tools::LogoBmp(image, fit->bitmap_width, fit->bitmap_height))) {
    return {kExitFailed, "cannot hold the logo in memory"};
  }
  job.settings.logo_path = held.name();
  job.settings.logo_on = 1;
  job.settings.logo_scale = 100;
  job.settings.logo_pos_x = fit->pos_x;
  job.settings.logo_pos_y = fit->pos_y;
  return {};
}

// The page of a site's own PostScript template (site_template.h), in `format` through
// Ghostscript when that is not ps.
Refusal SitePage(const mc::tools::FaxcoverOptions& options, const mc::tools::FaxcoverJob& job,
                 std::string_view template_bytes, const std::string& format,
                 const plat::SYSTEMTIME& now, std::string& page) {
  using mc::tools::OptionValue;
  mc::tools::SiteValues v;
  v.to = OptionValue(options.to);
  v.to_company = OptionValue(options.to_company);
  v.to_location = OptionValue(options.to_location);
  v.to_voice = OptionValue(options.to_voice);
  v.to_fax = OptionValue(options.to_fax);
  v.from = OptionValue(options.from);
  v.from_company = OptionValue(options.from_company);
  v.from_location = OptionValue(options.from_location);
  v.from_voice = OptionValue(options.from_voice);
  v.from_fax = OptionValue(options.from_fax);
  v.from_mail = OptionValue(options.from_mail);
  v.regarding = OptionValue(options.regarding);
  v.page_count = OptionValue(options.pages);
  v.comments = mc::tools::CommentValue(options.comments);
  v.date = mc::tools::FaxcoverDateText(options.date_format.value_or("%c"), now);
  // -m as checked by the job (a number above 0), bounded as the job bounds its comment lines.
  if (options.max_lines) v.max_lines = std::min(std::stoi(*options.max_lines), 200);
  if (options.max_length) v.max_length = std::stoi(*options.max_length);
  v.page_width_mm = (job.settings.paper_width + 5) / 10;
  v.page_length_mm = (job.settings.paper_length + 5) / 10;
  std::vector<std::string> warnings;
  const std::string postscript = mc::tools::SitePostScript(v, template_bytes, warnings);
  for (const std::string& warning : warnings) Report(LOG_WARNING, "warning: " + warning, false);
  if (format == "ps" || format == "records") {
    page = postscript;
    return {};
  }
  std::string error;
  if (!mc::tools::RasterisePostScript(postscript, format, job.settings.paper_width / 10.0,
                                      job.settings.paper_length / 10.0, page, error)) {
    return {kExitFailed, error};
  }
  return {};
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
  std::string page_sizes_file;
  if (!mc::tools::LoadPageSizes(hylafax, page_sizes, error, &page_sizes_file)) {
    return {kExitBadInput, error};
  }
  settings.language = mc::tools::ChooseLabelLanguage(plat::posix::ProcessVariable).language;
  mc::tools::FaxcoverJob job;
  if (!mc::tools::MakeFaxcoverJob(options, settings, page_sizes, LocalTime(), job, error)) {
    if (error == mc::tools::kOutOfMemory) return {kExitFailed, error};
    // A size the table lacks: the file it was looked up in, and whether that file gave any.
    if (error.starts_with("-s: ") && error.find(" is no page size") != std::string::npos &&
        !page_sizes_file.empty()) {
      error += page_sizes.empty()
                   ? " (" + mc::tools::Quoted(page_sizes_file) + " holds no valid entry)"
                   : " (looked up in " + mc::tools::Quoted(page_sizes_file) + ")";
    }
    return {kExitBadInput, error};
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
  std::string page;
  if (job.template_file) {
    // A site's own PostScript template draws the page itself, as faxcover draws it.
    mc::tools::HeldFile site;
    site.Open(*job.template_file);
    const plat::posix::FileRead read =
        plat::posix::ReadBoundedFile(site.name(), plat::posix::kMaxProfileBytes);
    if (read.ok() && mc::tools::IsSitePostScriptTemplate(read.bytes)) {
      if (Refusal r = SitePage(options, job, read.bytes, format, LocalTime(), page); r.code != 0) {
        return r;
      }
      if (!mc::tools::WritePage(options.output, page, OutputOptions(), error)) {
        return {kExitFailed, error};
      }
      return {};
    }
  }
  const std::string resources = ResourceFolder();
  const int style = job.settings.style;
  mc::tools::HeldFile template_file;
  if (!mc::tools::ChooseLayoutTemplate(job.template_file, resources + "/makecover.INI", style,
                                       template_file, error)) {
    // A style of the settings file is blamed on the file and its key.
    if (!options.style && settings.style && error.starts_with("--style: ")) {
      error = settings.file + ": Style: " + error.substr(9);
    }
    return {kExitBadInput, error};
  }
  std::string records;  // the page without its logo
  if (Refusal r = FitValuesToPage(template_file.name(), resources, job, records); r.code != 0) {
    return r;
  }
  for (const std::string& warning : job.warnings) Report(LOG_WARNING, "warning: " + warning, false);
  mc::tools::HeldFile logo_file;
  if (job.logo_file) {
    const std::string what = options.logo ? std::string("--logo") : settings.file + ": Logo";
    const plat::posix::FileRead read =
        plat::posix::ReadBoundedFile(*job.logo_file, plat::posix::kMaxImageFileBytes);
    if (!read.ok()) {
      return {kExitBadInput,
              what + ": cannot read " + mc::tools::Quoted(*job.logo_file) + ": " +
                  plat::posix::DescribeReadFault(read, plat::posix::kMaxImageFileBytes)};
    }
    const std::optional<plat::posix::DecodedBitmap> image = mc::tools::DecodeLogo(
        std::span(reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()),
        error);
    if (!image)
      return {kExitBadInput, what + ": " + mc::tools::Quoted(*job.logo_file) + ": " + error};
    if (Refusal r = FitLogoToPage(*image, what, records, job, logo_file); r.code != 0) {
      return r;
    }
  }

  if (Refusal r = DrawPage(job, template_file.name(), resources, format, page); r.code != 0) {
    return r;
  }
  if (const char* stop = std::getenv(kStopVariable);
      stop != nullptr && std::string_view(stop) != "naming") {
    ::raise(SIGSTOP);
  }
  if (!mc::tools::WritePage(options.output, page, OutputOptions(), error)) {
    return {kExitFailed, error};
  }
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
    if (result.code != 0) Report(LOG_ERR, result.message, true);
    return result.code;
  } catch (const std::exception& e) {
    Report(LOG_ERR, std::string("stopped: ") + e.what(), true);
  } catch (...) {
    Report(LOG_ERR, "stopped by an unexpected failure", true);
  }
  return kExitFailed;
}
