#include "tests/support/temp_root.h"

#include <stdlib.h>

#include <cstdlib>
#include <system_error>

#include "platform/posix/posix_platform.h"

namespace mctest {
namespace {

// The TempRoot made last and still living (roots nest, as the machines they install do).
const TempRoot* g_live = nullptr;

}  // namespace

plat::posix::EnvironmentLookup LookupOf(const MachineVariables& variables) {
  return [&variables](const char* name) -> const char* {
    if (const auto given = variables.find(name); given != variables.end()) {
      return given->second ? given->second->c_str() : nullptr;
    }
    if (std::string_view(name) == "TMPDIR") return nullptr;
    return std::getenv(name);
  };
}

TempRoot::TempRoot() : previous_(g_live) {
  if (const char* tmpdir = std::getenv("TMPDIR")) old_tmpdir_ = tmpdir;
  std::string pattern = (std::filesystem::temp_directory_path() / "makecover-test-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  path_ = made != nullptr ? made : "";
  // A program started from the test keeps its temporary files in <root>/Temp too.
  ::unsetenv("TMPDIR");
  Reload();
  g_live = this;
}

TempRoot::~TempRoot() {
  g_live = previous_;
  machine_.reset();
  if (old_tmpdir_) ::setenv("TMPDIR", old_tmpdir_->c_str(), 1);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempRoot::Reload(const MachineVariables& variables) {
  variables_ = variables;
  plat::posix::Machine machine = plat::posix::MachineAtRoot(path_.string(), LookupOf(variables_));
  // The platform stays the one installed, so that a wrapper a test made of it stays valid.
  if (machine_) {
    machine_->Replace(std::move(machine));
  } else {
    machine_ = std::make_unique<plat::posix::ScopedMachine>(std::move(machine));
  }
}

const plat::posix::Machine& TempRoot::machine() const { return machine_->machine(); }

std::filesystem::path LiveTempRoot() { return g_live != nullptr ? g_live->path() : ""; }

}  // namespace mctest
