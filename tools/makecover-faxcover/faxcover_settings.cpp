#include "tools/makecover-faxcover/faxcover_settings.h"

#include <cstdlib>
#include <vector>

#include "platform/posix/base/ascii_case.h"
#include "platform/posix/base/bounded_file.h"
#include "tools/makecover-faxcover/message_text.h"

namespace mc::tools {
namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> SettingsFiles() {
  std::vector<std::string> files;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (config != nullptr && config[0] == '/') {
    files.push_back(std::string(config) + "/makecover/faxcover.ini");
  } else if (home != nullptr && home[0] == '/') {
    files.push_back(std::string(home) + "/.config/makecover/faxcover.ini");
  }
  files.emplace_back("/etc/makecover/faxcover.ini");
  return files;
}

}  // namespace

bool ParseFaxcoverSettings(std::string_view text, FaxcoverSettings& settings, std::string& error) {
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      error = "line " + std::to_string(number) + " is not Key=Value";
      return false;
    }
    const std::string_view key = Trimmed(line.substr(0, eq));
    std::string value(Trimmed(line.substr(eq + 1)));
    using plat::posix::EqualsIgnoringCase;
    if (EqualsIgnoringCase(key, "Style")) {
      settings.style = std::move(value);
    } else if (EqualsIgnoringCase(key, "Logo")) {
      settings.logo = std::move(value);
    } else if (EqualsIgnoringCase(key, "Labels")) {
      settings.labels = std::move(value);
    } else {
      error = "line " + std::to_string(number) + ": unknown key " + Quoted(key) +
              " (Style, Logo or Labels)";
      return false;
    }
  }
  return true;
}

bool LoadFaxcoverSettings(FaxcoverSettings& settings, std::string& error) {
  for (const std::string& path : SettingsFiles()) {
    const plat::posix::FileRead read = plat::posix::ReadBoundedFile(path, kMaxSettingsBytes);
    if (read.fault == plat::posix::ReadFault::kMissing) continue;
    if (!read.ok()) {
      error = Quoted(path) + ": " + plat::posix::DescribeReadFault(read, kMaxSettingsBytes);
      return false;
    }
    settings.file = path;
    if (!ParseFaxcoverSettings(read.bytes, settings, error)) {
      error = Quoted(path) + ": " + error;
      return false;
    }
    return true;
  }
  return true;
}

}  // namespace mc::tools
