#include "platform/posix/base/machine.h"

namespace plat::posix {
namespace {

// The machine of the innermost MachineInUse of this thread: a scope's setting, as the seam's
// replacement is (platform.h), never data of a run.
thread_local const Machine* t_machine = nullptr;

}  // namespace

const Machine& CurrentMachine() {
  // No machine's files are remembered between calls made with no machine in use.
  static const Machine kNothing = [] {
    Machine nothing;
    nothing.profile_files = nullptr;
    return nothing;
  }();
  return t_machine != nullptr ? *t_machine : kNothing;
}

MachineInUse::MachineInUse(const Machine& machine) : previous_(t_machine) { t_machine = &machine; }

MachineInUse::~MachineInUse() { t_machine = previous_; }

}  // namespace plat::posix
