#include "app/run_guard.h"

#include <cstdio>

#include "platform/fnv1a.h"
#include "store/registry_values.h"

namespace mc {
namespace {

// ASCII letters are folded to upper case, as both registries fold them (the emulation's hive
// compares names in SQLite's NOCASE, which folds ASCII letters only). Other bytes are taken as
// they are: Windows also folds letters beyond ASCII, so two spellings of one key that differ only
// in such a letter get two locks there, and only the registry byte stands between their runs.
std::uint64_t HashByte(std::uint64_t hash, unsigned char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  return plat::Fnv1a64Byte(hash, c);
}

// FNV-1a of the key path as the registry reads it: its names joined by single backslashes,
// without the empty names that leading, trailing or doubled backslashes make.
std::uint64_t HashKeyPath(const char* key_path) {
  std::uint64_t hash = plat::kFnv1a64Offset;
  bool any_name = false;
  for (const char* p = key_path; *p != '\0'; ++p) {
    if (*p == '\\') continue;
    if (any_name && p[-1] == '\\') hash = HashByte(hash, '\\');
    hash = HashByte(hash, static_cast<unsigned char>(*p));
    any_name = true;
  }
  return hash;
}

}  // namespace

std::string GuardLockName(const char* key_path) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(HashKeyPath(key_path)));
  return std::string("Local\\makecover-guard-") + hex;
}

RunGuard::~RunGuard() { Release(); }

bool RunGuard::Take() {
  lock_ = plat::CreateMutexA(nullptr, plat::FALSE, GuardLockName(program_key_).c_str());
  if (lock_ != nullptr) {
    const plat::DWORD wait = plat::WaitForSingleObject(lock_, 0);
    if (wait == plat::WAIT_TIMEOUT) {
      Release();
      return false;  // another run for this printer is under way
    }
    // A mutex whose owner died without releasing it (WAIT_ABANDONED) is ours now as well.
    lock_held_ = wait == plat::WAIT_OBJECT_0 || wait == plat::WAIT_ABANDONED;
  }

  guard_byte_ = ReadBinaryValue(plat::HKEY_CURRENT_USER, program_key_, kDoingCP, 1);
  if (!guard_byte_) {
    Release();
    return false;
  }
  if (guard_byte_[0] != 0 && !lock_held_) {
    Release();
    return false;  // without the lock the registry value alone decides
  }
  guard_byte_[0] = 1;
  if (!WriteBinaryValue(plat::HKEY_CURRENT_USER, program_key_, kDoingCP, guard_byte_.get(), 1)) {
    // A guard that cannot be set keeps no other run out, and a key that takes no value takes
    // no page name either: none of this run's pages could reach the driver.
    Release();
    return false;
  }
  taken_ = true;
  return true;
}

void RunGuard::Release() {
  if (taken_) {
    // Should this write fail, the byte stays at 1 only until the next run for the printer: it
    // finds the lock free and takes the guard over.
    guard_byte_[0] = 0;
    WriteBinaryValue(plat::HKEY_CURRENT_USER, program_key_, kDoingCP, guard_byte_.get(), 1);
    taken_ = false;
  }
  if (lock_ != nullptr) {
    if (lock_held_) plat::ReleaseMutex(lock_);
    plat::CloseHandle(lock_);
    lock_ = nullptr;
    lock_held_ = false;
  }
}

}  // namespace mc
