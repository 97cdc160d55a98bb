// The Linux backend as an object: a PosixPlatform serves every call of the seam (platform.h) on
// the machine it owns (base/machine.h), passing each to the emulation of the Win32 service of the
// same name, plat::posix::Name, with that machine in use for the call.
//
// The program a driver starts runs on DefaultPlatform(): a PosixPlatform over the machine of its
// root, built from the environment and the root's files when the first call is made. A front end
// or a test builds its own machine and installs a platform over it with a ScopedMachine.
#ifndef MAKECOVER_PLATFORM_POSIX_POSIX_PLATFORM_H_
#define MAKECOVER_PLATFORM_POSIX_POSIX_PLATFORM_H_

#include <string>

#include "platform/platform.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/base/root.h"

namespace plat::posix {

class PosixPlatform final : public Platform {
 public:
  explicit PosixPlatform(Machine machine) : machine_(std::move(machine)) {}
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  const Machine& machine() const { return machine_; }
  // Puts `machine` in the place of the platform's machine, at the same address: for a test that
  // changed its root's files, whose wrappers of this platform stay valid.
  void ReplaceMachine(Machine machine) { machine_ = std::move(machine); }

#define MC_POSIX_DECLARE_CALL(ret, name, params, args, failure) ret name params override;
  MC_PLATFORM_CALLS(MC_POSIX_DECLARE_CALL)
#undef MC_POSIX_DECLARE_CALL

 private:
  Machine machine_;
};

// The machine of the program a driver starts: its root is RootFolder(variable) (base/root.h),
// the rest as MachineAtRoot builds it.
Machine MachineFromEnvironment(const EnvironmentLookup& variable = ProcessVariable);

// The machine kept in `root` (empty: a machine without files): AppData/, registry.sqlite3,
// locks/ and fonts.cache in it; the temporary folder $TMPDIR when it is an absolute host path
// (no '\\') that fits kernel32/temp_files.h's kMaxTempFolderLength with its '/', else the root's
// Temp/ (made on first use); the code page, locale and interface language of its system.ini and
// of the environment (kernel32/code_page.h, kernel32/system_locale.h, user32/ui_language.h); the
// printers of its printers.ini. Each file is read here, once.
Machine MachineAtRoot(const std::string& root, const EnvironmentLookup& variable);

// A platform over `machine`, installed for the scope of this object: every call of the seam goes
// to it, and a call made to the emulation directly (by a tool or a test) sees its machine. Scopes
// nest; the one replaced comes back when this one goes.
class ScopedMachine {
 public:
  explicit ScopedMachine(Machine machine)
      : platform_(std::move(machine)), in_use_(platform_.machine()), installed_(platform_) {}
  ScopedMachine(const ScopedMachine&) = delete;
  ScopedMachine& operator=(const ScopedMachine&) = delete;

  PosixPlatform& platform() { return platform_; }
  const Machine& machine() const { return platform_.machine(); }
  void Replace(Machine machine) { platform_.ReplaceMachine(std::move(machine)); }

 private:
  PosixPlatform platform_;
  MachineInUse in_use_;
  ScopedPlatform installed_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_POSIX_PLATFORM_H_
