// The emulated machine: everything the Linux emulation keeps apart from the calls themselves,
// as one value (the way a LevelDB Options carries its Env): where its files are (the root
// folder, the application-data and temporary folders, the registry hive, the run guard's locks,
// the remembered font answers), its code page, its locale and interface language, and its
// printers. A Machine is built once: from the root's files for the program a driver starts
// (posix_platform.h: MachineFromEnvironment), or in memory by a front end. The POSIX platform
// object that serves a call owns the machine the call sees; nothing reads the process
// environment or the root's settings files per call, and an INI file the core reads (the layout
// template) is read once for the machine's life.
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_MACHINE_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_MACHINE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/base/profile_files.h"

namespace plat::posix {

class Profile;         // kernel32/profile_reader.h
struct LocaleFormats;  // kernel32/locale_formats.h

// A printer's port: the descriptor a print job that names no output file (StartDocA with a null
// lpszOutput) is written to, whole, when it ends. The descriptor stays its owner's.
struct PrinterPort {
  std::string printer;  // the printer's name (compared without regard to ASCII case)
  int fd = -1;
};

struct Machine {
  // Host folders and files, each empty when the machine has none (a call that needs one fails
  // as it does for a folder that cannot be made).
  std::string root;         // no trailing slash
  std::string app_data;     // SHGetFolderPathA(CSIDL_APPDATA); made (0700) on first use
  std::string temp_folder;  // GetTempPathA, ending in '/'
  bool temp_folder_made_on_use = false;  // the root's own Temp/, made (0700) on first use
  std::string registry;                  // the HKEY_CURRENT_USER hive (advapi32/registry_hive.h)
  // Whether this process's registry commits are flushed to the disk as they are made, the hive
  // folded into one file when its last connection closes (advapi32/registry_hive.h,
  // "Durability"): makecover-reg's, a person's changes. Off, the driver's program's: its commits
  // stay in the hive's log, unflushed, for the next run.
  bool registry_commits_synced = false;
  std::string locks;       // the folder of named mutexes' lock files; made on first use
  std::string font_cache;  // the remembered font answers (gdi32/font/remembered_fonts.h)

  unsigned code_page = 1252;              // CP_ACP
  const LocaleFormats* locale = nullptr;  // LOCALE_SYSTEM_DEFAULT; null for en-US
  std::uint16_t ui_language = 0x0409;     // the language LoadStringA looks for first
  // A clock that stands still at this local time (kernel32/local_clock.h); none: the host's.
  std::optional<SYSTEMTIME> fixed_local_time;
  // Where OutputDebugStringA's lines go (kernel32/debug_output.h): standard error, or nowhere.
  bool debug_output_to_stderr = false;

  // printers.ini: one section per printer (winspool/printer_settings.h); null for none.
  std::shared_ptr<const Profile> printers;
  std::vector<PrinterPort> ports;

  // The INI files the private-profile calls have read, each once for the machine's life (see
  // profile_files.h); copies of a machine share them. Null: every call reads its file again.
  std::shared_ptr<ProfileFiles> profile_files = std::make_shared<ProfileFiles>();
};

// The machine the calls on this thread see: the one of the MachineInUse made last and still
// living, else a machine that has nothing (no root, no printers).
const Machine& CurrentMachine();

// Makes `machine` the one the calls on this thread see while it lives (scopes nest). The POSIX
// platform object makes one around every call it serves; a test or tool that calls the emulation
// directly makes one for its machine.
class MachineInUse {
 public:
  explicit MachineInUse(const Machine& machine);
  ~MachineInUse();
  MachineInUse(const MachineInUse&) = delete;
  MachineInUse& operator=(const MachineInUse&) = delete;

 private:
  const Machine* previous_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_MACHINE_H_
