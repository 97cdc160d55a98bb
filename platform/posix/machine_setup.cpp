// The machines of roots (posix_platform.h): what the emulation derives from a root folder, its
// files and the environment, read once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/kernel32/code_page.h"
#include "platform/posix/kernel32/local_clock.h"
#include "platform/posix/kernel32/profile_reader.h"
#include "platform/posix/kernel32/system_locale.h"
#include "platform/posix/kernel32/temp_files.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/user32/ui_language.h"

namespace plat::posix {
namespace {

// $TMPDIR with a trailing '/', when it is an absolute host path (no '\\', which the path
// mapping would read as a separator) and fits kMaxTempFolderLength; else "".
std::string FolderFromEnvironment(const EnvironmentLookup& variable) {
  const char* tmpdir = variable("TMPDIR");
  if (tmpdir == nullptr || tmpdir[0] != '/') return "";
  std::string folder = tmpdir;
  if (folder.find('\\') != std::string::npos) return "";
  if (folder.back() != '/') folder += '/';
  return folder.size() <= kMaxTempFolderLength ? folder : "";
}

std::optional<Profile> LoadUnder(const std::string& root, const char* name) {
  if (root.empty()) return std::nullopt;
  return Profile::Load(root + "/" + name);
}

}  // namespace

Machine MachineAtRoot(const std::string& root, const EnvironmentLookup& variable) {
  Machine machine;
  machine.root = root;
  if (!root.empty()) {
    machine.app_data = root + "/AppData";
    machine.registry = root + "/registry.sqlite3";
    machine.locks = root + "/locks";
    machine.font_cache = root + "/fonts.cache";
  }
  machine.temp_folder = FolderFromEnvironment(variable);
  if (machine.temp_folder.empty() && !root.empty()) {
    machine.temp_folder = root + "/Temp/";
    machine.temp_folder_made_on_use = true;
  }
  const std::optional<Profile> system_ini = LoadUnder(root, "system.ini");
  const Profile* system = system_ini ? &*system_ini : nullptr;
  machine.code_page = SystemCodePageOf(system);
  machine.locale = &SystemLocaleOf(system, variable);
  machine.ui_language = UiLanguageOf(system, variable);
  machine.fixed_local_time = FixedLocalTime(variable);
  const char* debug = variable("MAKECOVER_DEBUG");
  machine.debug_output_to_stderr = debug != nullptr && std::string_view(debug) == "1";
  if (std::optional<Profile> printers = LoadUnder(root, "printers.ini")) {
    machine.printers = std::make_shared<const Profile>(std::move(*printers));
  }
  return machine;
}

Machine MachineFromEnvironment(const EnvironmentLookup& variable) {
  return MachineAtRoot(RootFolder(variable), variable);
}

}  // namespace plat::posix
