#include "tests/support/temp_root.h"

#include <stdlib.h>

#include <cstdlib>
#include <system_error>

namespace mctest {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

TempRoot::TempRoot() : old_root_(Variable("MAKECOVER_ROOT")), old_tmpdir_(Variable("TMPDIR")) {
  std::string pattern = (std::filesystem::temp_directory_path() / "makecover-test-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  path_ = made != nullptr ? made : "";
  ::setenv("MAKECOVER_ROOT", path_.c_str(), 1);
  // Temporary files go to <root>/Temp unless TMPDIR names another folder: keep them here.
  ::unsetenv("TMPDIR");
}

TempRoot::~TempRoot() {
  if (old_root_) {
    ::setenv("MAKECOVER_ROOT", old_root_->c_str(), 1);
  } else {
    ::unsetenv("MAKECOVER_ROOT");
  }
  if (old_tmpdir_) ::setenv("TMPDIR", old_tmpdir_->c_str(), 1);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace mctest
