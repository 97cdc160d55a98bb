// A fresh, private root of the emulated machine for one test, removed (with everything in it)
// afterwards. While it lives, the machine of the root (built from its files, as the program a
// driver starts builds its own) is installed: every call of the seam, and every call a test makes
// to the emulation directly, sees it. A program a test starts (run_program.h) is given the root as
// its MAKECOVER_ROOT; TMPDIR is unset meanwhile, so that such a program's temporary files land in
// the root too.
//
// The machine is built once, as the program's is: a test that writes the root's printers.ini or
// system.ini, or that wants another environment for it, builds it again with Reload().
#ifndef MAKECOVER_TESTS_SUPPORT_TEMP_ROOT_H_
#define MAKECOVER_TESTS_SUPPORT_TEMP_ROOT_H_

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/posix/base/machine.h"
#include "platform/posix/base/root.h"

namespace plat::posix {
class ScopedMachine;
}

namespace mctest {

// Environment variables a machine is built with: a name given here has this value (nullopt: not
// set); any other name has the process's value, save TMPDIR, which is not set.
using MachineVariables = std::map<std::string, std::optional<std::string>>;

// The lookup MachineVariables describe; the strings stay in `variables`.
plat::posix::EnvironmentLookup LookupOf(const MachineVariables& variables);

class TempRoot {
 public:
  TempRoot();
  ~TempRoot();
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

  // Builds the root's machine again, from its files now and `variables`, and puts it in the place
  // of the one the root's platform had (the platform stays, and wrappers made of it stay valid).
  void Reload(const MachineVariables& variables = {});
  const plat::posix::Machine& machine() const;

 private:
  std::filesystem::path path_;
  std::optional<std::string> old_tmpdir_;
  MachineVariables variables_;
  std::unique_ptr<plat::posix::ScopedMachine> machine_;
  const TempRoot* previous_ = nullptr;
};

// The folder of the TempRoot made last and still living; empty when none lives.
std::filesystem::path LiveTempRoot();

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_TEMP_ROOT_H_
