// The run guard when the OS lock answers in its other ways: abandoned by a dead owner, or not to
// be had at all (then the registry value alone decides).
#include "app/run_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "store/registry_values.h"
#include "tests/support/temp_root.h"

namespace mc {
namespace {

struct LockAnswers : plat::PlatformWrapper {
  using PlatformWrapper::PlatformWrapper;
  bool no_lock = false;
  plat::DWORD wait_answer = plat::WAIT_OBJECT_0;
  plat::HANDLE CreateMutexA(void* s, plat::BOOL o, plat::LPCSTR n) override {
    return no_lock ? nullptr : PlatformWrapper::CreateMutexA(s, o, n);
  }
  plat::DWORD WaitForSingleObject(plat::HANDLE h, plat::DWORD ms) override {
    const plat::DWORD real = PlatformWrapper::WaitForSingleObject(h, ms);
    return real == plat::WAIT_OBJECT_0 ? wait_answer : real;
  }
};

constexpr char kFax1Key[] = "SoftWare\\ORVEL\\Fax1";

std::uint8_t GuardByte() {
  return ReadBinaryValue(plat::HKEY_CURRENT_USER, kFax1Key, kDoingCP, 1)[0];
}

// Runs of other builds find a run under way by the lock's name, so its hash part (the last 16 hex
// digits: FNV-1a of the key path as the registry opens it) is pinned here, computed apart from the
// code. Only ASCII keys: the folding of letters above ASCII follows the registry's own table.
TEST(RunGuard, LockNameHashOfAsciiKeysStaysTheSame) {
  struct Case {
    const char* key;
    const char* hash;
  };
  const Case cases[] = {
      {"SoftWare\\ORVEL\\Fax1", "5eb089edce954ec6"},
      {"software\\orvel\\FAX2", "5eb088edce954d13"},
      {"SoftWare\\ORVEL\\Office Fax (2nd floor)", "06c7058cac17f58a"},
      {"\\SoftWare\\\\ORVEL\\", "07283e0a8540d72c"},
  };
  for (const Case& c : cases) {
    const std::string name = GuardLockName(c.key);
    ASSERT_GT(name.size(), 17u) << c.key;
    EXPECT_EQ(name.substr(name.size() - 17), std::string("-") + c.hash) << c.key;
  }
}

TEST(RunGuard, LockAnswersDecideWithTheRegistryByte) {
  struct Case {
    const char* what;
    bool no_lock;
    plat::DWORD wait_answer;
    std::uint8_t found;
    bool taken;
  };
  const Case cases[] = {
      {"lock held, guard free", false, plat::WAIT_OBJECT_0, 0, true},
      {"lock held, guard left by a dead run", false, plat::WAIT_OBJECT_0, 1, true},
      {"lock abandoned by its owner", false, plat::WAIT_ABANDONED, 1, true},
      {"the lock fails, guard free", false, plat::WAIT_FAILED, 0, true},
      {"the lock fails, guard set", false, plat::WAIT_FAILED, 1, false},
      {"no lock, guard free", true, plat::WAIT_OBJECT_0, 0, true},
      {"no lock, guard set", true, plat::WAIT_OBJECT_0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    ASSERT_TRUE(WriteBinaryValue(plat::HKEY_CURRENT_USER, kFax1Key, kDoingCP, &c.found, 1));
    LockAnswers answers(plat::Current());
    answers.no_lock = c.no_lock;
    answers.wait_answer = c.wait_answer;
    plat::ScopedPlatform scoped(answers);
    RunGuard guard(kFax1Key);
    EXPECT_EQ(guard.Take(), c.taken);
    EXPECT_EQ(GuardByte(), c.taken ? 1 : c.found);
    guard.Release();
    EXPECT_EQ(GuardByte(), c.taken ? 0 : c.found);
  }
}

TEST(RunGuard, AGuardThatCannotBeSetIsNotTakenAndItsLockIsGivenUp) {
  struct NoWrites : plat::PlatformWrapper {
    using PlatformWrapper::PlatformWrapper;
    plat::LONG RegSetValueExA(plat::HKEY, plat::LPCSTR, plat::DWORD, plat::DWORD, const plat::BYTE*,
                              plat::DWORD) override {
      return plat::ERROR_ACCESS_DENIED;
    }
  };
  mctest::TempRoot root;
  NoWrites no_writes(plat::Current());
  RunGuard refused(kFax1Key);
  {
    plat::ScopedPlatform scoped(no_writes);
    EXPECT_FALSE(refused.Take());
  }
  RunGuard next(kFax1Key);  // taken while the refused one still lives: it kept no lock
  EXPECT_TRUE(next.Take());
  EXPECT_EQ(GuardByte(), 1);
}

// A guard given up over a page name that could not be cleared, or dropped without Release (while
// unwinding), stays set as a dead run's does, but frees its lock: the next run takes it over.
TEST(RunGuard, AGuardLeftSetIsTakenOverByTheNextRun) {
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "dropped without Release" : "released over an uncleared name");
    mctest::TempRoot root;
    {
      RunGuard first(kFax1Key);
      ASSERT_TRUE(first.Take());
      if (!dropped) first.Release(false);
    }
    EXPECT_EQ(GuardByte(), 1);
    RunGuard next(kFax1Key);
    EXPECT_TRUE(next.Take());
    next.Release();
    EXPECT_EQ(GuardByte(), 0);
  }
}

// A lock of the guard's name that exists already: used only when it is the user's alone (owner
// the user, every entry of its DACL for the user), as one that another run of this user made; one
// that someone else made first (a null DACL, another owner, an entry for someone else) does not
// keep the user's run out. The lock the run makes asks for a descriptor that is the user's alone.
TEST(RunGuard, AnExistingLockCountsOnlyWhenItIsTheUsersAlone) {
  const std::string sid = "S-1-22-1-" + std::to_string(::getuid());
  const std::string ours = "O:" + sid + "D:P(A;;GA;;;" + sid + ")";
  struct Taken : plat::PlatformWrapper {
    using PlatformWrapper::PlatformWrapper;
    std::string descriptor;  // the existing lock's, as SDDL
    std::string asked;       // what the run asked for its lock
    plat::HANDLE lock = nullptr;
    plat::HANDLE CreateMutexA(void* s, plat::BOOL o, plat::LPCSTR n) override {
      const auto* attributes = static_cast<const plat::SECURITY_ATTRIBUTES*>(s);
      asked = attributes != nullptr && attributes->lpSecurityDescriptor != nullptr
                  ? static_cast<const char*>(attributes->lpSecurityDescriptor)  // the emulation's
                  : "";
      lock = PlatformWrapper::CreateMutexA(s, o, n);
      plat::SetLastError(static_cast<plat::DWORD>(plat::ERROR_ALREADY_EXISTS));
      return lock;
    }
    plat::DWORD WaitForSingleObject(plat::HANDLE h, plat::DWORD ms) override {
      return h == lock ? plat::WAIT_TIMEOUT : PlatformWrapper::WaitForSingleObject(h, ms);
    }
    plat::BOOL ConvertSecurityDescriptorToStringSecurityDescriptorA(void*, plat::DWORD, plat::DWORD,
                                                                    plat::LPSTR* text,
                                                                    plat::DWORD* length) override {
      return PlatformWrapper::ConvertStringSecurityDescriptorToSecurityDescriptorA(
          descriptor.c_str(), plat::SDDL_REVISION_1, reinterpret_cast<void**>(text), length);
    }
  };
  struct Case {
    const char* what;
    std::string descriptor;
    bool taken;  // the run goes on
  };
  const Case cases[] = {
      {"the user's own, held by a run under way", ours, false},
      {"the user's own, as Windows gives it back", "O:" + sid + "D:P(A;;0x1f0001;;;" + sid + ")",
       false},
      {"a null DACL", "O:" + sid + "D:NO_ACCESS_CONTROL", true},
      {"an empty DACL", "O:" + sid + "D:P", true},
      {"another owner", "O:S-1-5-21-1-2-3-1001D:P(A;;GA;;;" + sid + ")", true},
      {"an owner the user's identifier begins", "O:" + sid + "0D:P(A;;GA;;;" + sid + "0)", true},
      {"an entry for everyone", "O:" + sid + "D:(A;;GA;;;" + sid + ")(A;;GA;;;WD)", true},
      {"no DACL asked back", "O:" + sid, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    const std::uint8_t free_byte = 0;
    ASSERT_TRUE(WriteBinaryValue(plat::HKEY_CURRENT_USER, kFax1Key, kDoingCP, &free_byte, 1));
    Taken taken(plat::Current());  // the root's platform: its registry is the root's hive
    taken.descriptor = c.descriptor;
    plat::ScopedPlatform scoped(taken);
    RunGuard guard(kFax1Key);
    EXPECT_EQ(guard.Take(), c.taken);
    EXPECT_EQ(taken.asked, ours);
    EXPECT_EQ(GuardByte(), c.taken ? 1 : 0);
    guard.Release();
  }
}

}  // namespace
}  // namespace mc
