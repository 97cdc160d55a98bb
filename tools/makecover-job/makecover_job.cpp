// makecover-job: writes the job settings file and the receiver list file that the fax driver's
// user interface would leave for makecover, and shows such files as text.
//
//   makecover-job write --printer NAME [options]   files in $MAKECOVER_ROOT/AppData
//   makecover-job show FILE
//
// Texts are given in UTF-8 and stored in the system code page. Exit codes: 0 done, 1 a file
// could not be read or written, or system.ini names a code page this system does not know, 2 a
// bad command line or a text that does not fit its field or the code page (then nothing is
// written).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/paper_sizes.h"
#include "makecover_version.h"
#include "platform/posix/base/bounded_file.h"
#include "platform/posix/base/root.h"
#include "platform/posix/kernel32/code_page.h"
#include "platform/posix/posix_platform.h"
#include "store/job_settings.h"
#include "store/party_record.h"
#include "store/printer_file_stem.h"
#include "store/receiver_list.h"
#include "store/record_bytes.h"
#include "store/record_encoder.h"
#include "tools/makecover-job/atomic_file.h"
#include "tools/makecover-job/job_file_description.h"

namespace {

constexpr int kExitIo = 1;
constexpr int kExitUsage = 2;

struct Paper {
  std::int16_t code;
  std::int16_t width;
  std::int16_t length;
};

struct Receiver {
  std::string name;
  std::string fax;
};

// A refusal of the command line, reported on stderr with exit code 2.
struct UsageError {
  std::string message;
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<std::int16_t> ParseInt16(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < INT16_MIN ||
      value > INT16_MAX) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

// A4, Letter, Legal (any letter case) or WIDTHxLENGTH in tenths of a millimetre.
std::string ParsePaper(const std::string& text, Paper& paper) {
  const std::string name = Lower(text);
  const short code = name == "a4"       ? plat::DMPAPER_A4
                     : name == "letter" ? plat::DMPAPER_LETTER
                     : name == "legal"  ? plat::DMPAPER_LEGAL
                                        : plat::DMPAPER_USER;
  if (const base::StandardPaper* standard = base::FindStandardPaper(code)) {
    paper = {standard->code, standard->width, standard->length};
  } else {
    const std::size_t x = name.find('x');
    const auto width = ParseInt16(std::string_view(name).substr(0, x));
    const auto length =
        x == std::string::npos ? std::nullopt : ParseInt16(std::string_view(name).substr(x + 1));
    if (!width || !length) return "must be A4, Letter, Legal or WIDTHxLENGTH";
    paper = {plat::DMPAPER_USER, *width, *length};
  }
  return {};
}

std::string ParseOrientation(const std::string& text, std::int16_t& orientation) {
  const std::string name = Lower(text);
  if (name == "portrait") {
    orientation = 1;
  } else if (name == "landscape") {
    orientation = 2;
  } else if (const auto value = ParseInt16(name)) {
    orientation = *value;
  } else {
    return "must be portrait, landscape or a number";
  }
  return {};
}

// NAME=FAX, split at the last '=' (a fax number holds none).
std::string ParseReceiver(const std::string& text, Receiver& receiver) {
  const std::size_t eq = text.rfind('=');
  if (eq == std::string::npos) return "must be NAME=FAX";
  receiver = {text.substr(0, eq), text.substr(eq + 1)};
  return {};
}

// `utf8` in the code page, for `field`; throws UsageError naming `what` when it cannot be
// converted or does not leave room for its NUL.
std::string Narrow(const std::string& utf8, mc::TextField field, unsigned code_page,
                   const std::string& what) {
  std::string bytes;
  if (!plat::posix::Utf8ToCodePage(utf8, code_page, bytes)) {
    throw UsageError{what + ": \"" + utf8 + "\" has a character that code page " +
                     std::to_string(code_page) + " cannot hold"};
  }
  if (!mc::FitsField(field, bytes)) {
    throw UsageError{what + ": the text takes " + std::to_string(bytes.size()) +
                     " bytes in code page " + std::to_string(code_page) +
                     "; the field holds at most " + std::to_string(field.width - 1)};
  }
  return bytes;
}

std::int16_t Flag(bool on) { return on ? 1 : 0; }

struct WriteOptions {
  std::string printer;
  std::string paper = "A4";
  std::string orientation = "portrait";
  int resolution = 196;
  int style = 1;
  std::string logo;
  int logo_scale = 100;
  int logo_x = 100;
  int logo_y = 0;
  std::string comment;
  bool logo_on = false;
  bool comment_on = false;
  bool date_on = true;
  bool sender_on = false;
  bool receivers_on = false;
  bool page_per_receiver = false;
  std::array<std::string, std::size(mc::kPartyFields)> sender;  // in the order of kPartyFields
  std::vector<std::string> receivers;
  int receiver_count = -1;

  CLI::Option* logo_on_opt = nullptr;
  CLI::Option* comment_on_opt = nullptr;
  CLI::Option* sender_on_opt = nullptr;
  CLI::Option* receivers_on_opt = nullptr;
  CLI::Option* receiver_count_opt = nullptr;
};

void AddWriteOptions(CLI::App& cmd, WriteOptions& o) {
  const auto int16 = CLI::Range(INT16_MIN, INT16_MAX);
  cmd.add_option("--printer", o.printer, "fax printer name")->required();
  cmd.add_option("--paper", o.paper, "A4, Letter, Legal or WIDTHxLENGTH (tenths of mm)")
      ->capture_default_str();
  cmd.add_option("--orientation", o.orientation, "portrait, landscape or a number")
      ->capture_default_str();
  cmd.add_option("--resolution", o.resolution, "vertical resolution, dpi (98, 196, 200, 392)")
      ->check(int16)
      ->capture_default_str();
  cmd.add_option("--style", o.style, "layout style; 0 makes no cover page")
      ->check(int16)
      ->capture_default_str();
  cmd.add_option("--logo", o.logo, "path of the logo bitmap (turns the logo on)");
  cmd.add_option("--logo-scale", o.logo_scale, "logo size, percent")
      ->check(int16)
      ->capture_default_str();
  cmd.add_option("--logo-x", o.logo_x, "logo position across the free width, percent")
      ->check(int16)
      ->capture_default_str();
  cmd.add_option("--logo-y", o.logo_y, "logo position down the free height, percent")
      ->check(int16)
      ->capture_default_str();
  cmd.add_option("--comment", o.comment, "comment line (turns the comment on)");
  o.logo_on_opt = cmd.add_flag("--logo-on,!--no-logo-on", o.logo_on,
                               "draw the logo (default: on when --logo is given)");
  o.comment_on_opt = cmd.add_flag("--comment-on,!--no-comment-on", o.comment_on,
                                  "print the comment (default: on when --comment is given)");
  cmd.add_flag("--date,!--no-date", o.date_on, "print the date line (default: on)");
  o.sender_on_opt =
      cmd.add_flag("--sender-block,!--no-sender-block", o.sender_on,
                   "print the sender block (default: on when a sender field is given)");
  o.receivers_on_opt =
      cmd.add_flag("--receivers,!--no-receivers", o.receivers_on,
                   "print the receivers (default: on when the receiver count is above 0)");
  cmd.add_flag("--page-per-receiver,!--no-page-per-receiver", o.page_per_receiver,
               "one page per receiver (default: off)");
  for (std::size_t i = 0; i < o.sender.size(); ++i) {
    const mc::PartyField& f = mc::kPartyFields[i];
    cmd.add_option("--sender-" + Lower(f.name), o.sender[i], std::string("sender's ") + f.holds);
  }
  cmd.add_option("--receiver", o.receivers, "a receiver as NAME=FAX (repeatable)");
  o.receiver_count_opt =
      cmd.add_option("--receiver-count", o.receiver_count,
                     "receiver count stored in the job (default: receivers given)")
          ->check(CLI::Range(0, static_cast<int>(INT16_MAX)));
}

// The application-data folder of the emulation and the file name stem for `printer`.
struct Target {
  std::string job_path;
  std::string receivers_path;
};

// Refuses a printer name that no run of makecover could be started for: the driver names the
// printer in the command-line tail up to its first "!", and a printer name holds no control
// characters.
void CheckPrinterName(const std::string& printer) {
  if (printer.empty()) throw UsageError{"--printer: the name is empty"};
  for (const char c : printer) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      throw UsageError{
          "--printer: the name holds a control character (such as a line break); "
          "a printer name has none"};
    }
  }
  if (const std::size_t bang = printer.find('!'); bang != std::string::npos) {
    throw UsageError{
        "--printer: the name holds \"!\", which ends the printer name in "
        "makecover's command line (it would be started for \"" +
        printer.substr(0, bang) + "\")"};
  }
}

Target TargetFor(const std::string& printer, unsigned code_page) {
  CheckPrinterName(printer);
  std::string narrow;
  if (!plat::posix::Utf8ToCodePage(printer, code_page, narrow)) {
    throw UsageError{"--printer: \"" + printer + "\" has a character that code page " +
                     std::to_string(code_page) + " cannot hold"};
  }
  char stem[260];
  if (!mc::PrinterFileStem(narrow, stem, sizeof stem)) {
    throw UsageError{"--printer: the name is too long for a file name"};
  }
  std::string host_stem;
  if (!plat::posix::CodePageToUtf8(stem, code_page, host_stem)) {
    throw UsageError{"--printer: the name's file stem is not a text of code page " +
                     std::to_string(code_page)};
  }
  const std::string& folder = plat::posix::CurrentMachine().app_data;
  return {folder + "/" + host_stem + mc::kJobSettingsSuffix,
          folder + "/" + host_stem + mc::kReceiverListSuffix};
}

// The system code page, or nullopt (reported) when system.ini exists but cannot be read.
std::optional<unsigned> CodePageOrReport() {
  std::string error;
  const std::optional<unsigned> cp = plat::posix::ReadSystemCodePage(&error);
  if (!cp) std::cerr << "makecover-job: cannot read " << error << "\n";
  return cp;
}

int RunWrite(const WriteOptions& o) {
  const std::optional<unsigned> code_page = CodePageOrReport();
  if (!code_page) return kExitIo;
  const unsigned cp = *code_page;
  Paper paper{};
  if (std::string e = ParsePaper(o.paper, paper); !e.empty()) throw UsageError{"--paper " + e};
  std::int16_t orientation = 1;
  if (std::string e = ParseOrientation(o.orientation, orientation); !e.empty()) {
    throw UsageError{"--orientation " + e};
  }
  std::vector<Receiver> receivers(o.receivers.size());
  for (std::size_t i = 0; i < o.receivers.size(); ++i) {
    if (std::string e = ParseReceiver(o.receivers[i], receivers[i]); !e.empty()) {
      throw UsageError{"--receiver " + e};
    }
  }
  if (receivers.size() > static_cast<std::size_t>(INT16_MAX)) {
    throw UsageError{"--receiver: too many receivers"};
  }
  const int count =
      o.receiver_count_opt->count() > 0 ? o.receiver_count : static_cast<int>(receivers.size());
  const bool any_sender = std::any_of(o.sender.begin(), o.sender.end(),
                                      [](const std::string& s) { return !s.empty(); });

  mc::JobFields fields;
  fields.paper_width = paper.width;
  fields.paper_length = paper.length;
  fields.orientation = orientation;
  fields.style = static_cast<std::int16_t>(o.style);
  fields.logo_on = Flag(o.logo_on_opt->count() > 0 ? o.logo_on : !o.logo.empty());
  fields.logo_scale = static_cast<std::int16_t>(o.logo_scale);
  fields.logo_pos_x = static_cast<std::int16_t>(o.logo_x);
  fields.logo_pos_y = static_cast<std::int16_t>(o.logo_y);
  for (std::size_t i = 0; i < o.sender.size(); ++i) {
    const mc::PartyField& f = mc::kPartyFields[i];
    fields.sender.*f.member =
        Narrow(o.sender[i], mc::At(mc::job::kSender, f.field), cp, "--sender-" + Lower(f.name));
  }
  fields.logo_path = Narrow(o.logo, mc::job::kLogoPath, cp, "--logo");
  fields.comment_on = Flag(o.comment_on_opt->count() > 0 ? o.comment_on : !o.comment.empty());
  fields.sender_on = Flag(o.sender_on_opt->count() > 0 ? o.sender_on : any_sender);
  fields.date_on = Flag(o.date_on);
  fields.receivers_on = Flag(o.receivers_on_opt->count() > 0 ? o.receivers_on : count > 0);
  fields.comment = Narrow(o.comment, mc::job::kComment, cp, "--comment");
  fields.page_per_receiver = Flag(o.page_per_receiver);
  fields.receiver_count = static_cast<std::int16_t>(count);
  fields.y_resolution = static_cast<std::int16_t>(o.resolution);
  fields.paper_size = paper.code;
  std::array<std::uint8_t, mc::kJobSettingsSize> bytes{};
  if (mc::EncodeJobSettings(fields, bytes)) throw UsageError{"a text does not fit its field"};

  std::vector<mc::PartyFields> parties(receivers.size());
  for (std::size_t k = 0; k < receivers.size(); ++k) {
    const std::string what = "--receiver " + std::to_string(k + 1);
    const auto& [name, fax] = mc::party::kReceiverRowFields;
    parties[k].*name.member = Narrow(receivers[k].name, name.field, cp, what + " name");
    parties[k].*fax.member = Narrow(receivers[k].fax, fax.field, cp, what + " fax");
  }
  const std::vector<std::uint8_t> list = mc::ReceiverListBytes(parties);

  const Target target = TargetFor(o.printer, cp);
  const std::string& folder = plat::posix::CurrentMachine().app_data;
  if (!plat::posix::EnsureFolder(folder)) {
    std::cerr << "makecover-job: cannot create the folder " << folder << "\n";
    return kExitIo;
  }
  // The receivers go first: once the new job settings can be seen, their receivers are there.
  std::string error;
  if (!receivers.empty()) {
    if (!mc::tools::WriteFileAtomically(target.receivers_path, list, error)) {
      std::cerr << "makecover-job: " << error << "\n";
      return kExitIo;
    }
    std::cout << target.receivers_path << "\n";
  }
  if (!mc::tools::WriteFileAtomically(target.job_path, bytes, error)) {
    std::cerr << "makecover-job: " << error << "\n";
    return kExitIo;
  }
  std::cout << target.job_path << "\n";
  return 0;
}

int RunShow(const std::string& path) {
  // The largest file that is one of the two kinds (a receiver list; job settings are smaller).
  constexpr std::size_t kMaxBytes = mc::kMaxReceiverListBytes;
  const plat::posix::FileRead read = plat::posix::ReadBoundedFile(path, kMaxBytes);
  if (!read.ok()) {
    std::cerr << "makecover-job: cannot read " << path << ": "
              << plat::posix::DescribeReadFault(read, kMaxBytes) << "\n";
    return kExitIo;
  }
  const std::optional<unsigned> cp = CodePageOrReport();
  if (!cp) return kExitIo;
  const auto* data = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
  std::string text;
  std::string error;
  if (!mc::tools::DescribeJobFile(std::span(data, read.bytes.size()), *cp, text, error)) {
    std::cerr << "makecover-job: " << path << ": " << error << "\n";
    return kExitIo;
  }
  std::cout << text;
  return 0;
}

// Texts go through the system code page: one that iconv does not know is a fault of system.ini,
// said as such (exit 1) rather than blamed on each text. (makecover itself draws in 1252 then.)
int CheckCodePage() {
  const std::optional<unsigned> written = plat::posix::ReadSystemCodePage(nullptr);
  const unsigned cp = written.value_or(plat::posix::kDefaultCodePage);
  if (plat::posix::IsKnownCodePage(cp)) return 0;
  std::cerr << "makecover-job: code page " << cp << " in " << plat::posix::Root() << "/system.ini"
            << " is not one this system knows\n";
  return kExitIo;
}

int RunCommandLine(int argc, char** argv) {
  CLI::App app{"Writes and shows the job files makecover reads."};
  app.name("makecover-job");
  app.set_version_flag("--version", "makecover-job " MAKECOVER_VERSION,
                       "print the program's name and version and exit");
  app.require_subcommand(1);

  WriteOptions write;
  CLI::App* write_cmd =
      app.add_subcommand("write", "write the job settings (and receiver list) of a printer");
  AddWriteOptions(*write_cmd, write);

  std::string show_path;
  CLI::App* show_cmd = app.add_subcommand("show", "show a job settings or receiver list file");
  show_cmd->add_option("FILE", show_path, "the file")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : kExitUsage;
  }
  try {
    if (const int code = CheckCodePage(); code != 0) return code;
    if (*write_cmd) return RunWrite(write);
    return RunShow(show_path);
  } catch (const UsageError& e) {
    std::cerr << "makecover-job: " << e.message << "\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    std::cerr << "makecover-job: " << (*write_cmd ? "write" : "show " + show_path) << ": "
              << e.what() << "\n";
    return kExitIo;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // No exception ends the tool with an abort: what stopped it is said, with exit code 1.
  try {
    // The folders of the root the driver's program reads (MAKECOVER_ROOT), read once.
    const plat::posix::ScopedMachine machine(plat::posix::MachineFromEnvironment());
    return RunCommandLine(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "makecover-job: stopped: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "makecover-job: stopped by an unexpected failure\n";
  }
  return kExitIo;
}
