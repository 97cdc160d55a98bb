#include "app/run_guard.h"

#include <cstdio>

#include "store/program_key.h"
#include "store/registry_values.h"

namespace mc {
namespace {

std::uint64_t Fnv1a(const char* text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

std::string GuardLockName(const char* key_path) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(key_path)));
  return std::string("Local\\makecover-guard-") + hex;
}

RunGuard::~RunGuard() { Release(); }

bool RunGuard::Take() {
  lock_ = plat::CreateMutexA(nullptr, plat::FALSE, GuardLockName(ProgramKey()).c_str());
  if (lock_ != nullptr) {
    const plat::DWORD wait = plat::WaitForSingleObject(lock_, 0);
    if (wait == plat::WAIT_TIMEOUT) {
      Release();
      return false;  // another run for this printer is under way
    }
    // A mutex whose owner died without releasing it (WAIT_ABANDONED) is ours now as well.
    lock_held_ = wait == plat::WAIT_OBJECT_0 || wait == plat::WAIT_ABANDONED;
  }

  guard_byte_ = ReadBinaryValue(plat::HKEY_CURRENT_USER, ProgramKey(), kDoingCP, 1);
  if (!guard_byte_) {
    Release();
    return false;
  }
  if (guard_byte_[0] != 0 && !lock_held_) {
    Release();
    return false;  // without the lock the registry value alone decides
  }
  guard_byte_[0] = 1;
  WriteBinaryValue(plat::HKEY_CURRENT_USER, ProgramKey(), kDoingCP, guard_byte_.get(), 1);
  taken_ = true;
  return true;
}

void RunGuard::Release() {
  if (taken_) {
    guard_byte_[0] = 0;
    WriteBinaryValue(plat::HKEY_CURRENT_USER, ProgramKey(), kDoingCP, guard_byte_.get(), 1);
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
