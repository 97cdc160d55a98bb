// The run guard's lock name: one per user, the same for every spelling of a key as the registry
// opens it, and the same in the Windows and the Linux build for one key (the hash is taken over
// the folded key in UTF-8, whatever code page spells it).
#include "app/guard_lock_name.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/platform.h"
#include "tests/support/temp_root.h"

namespace mc {
namespace {

void UseCodePage(mctest::TempRoot& root, unsigned code_page) {
  std::ofstream(root / "system.ini") << "[System]\nCodePage=" << code_page << "\n";
  root.Reload();
}

std::string HashPart(const std::string& lock_name) {
  return lock_name.substr(lock_name.size() - 16);
}

TEST(GuardLockName, TheKeyIsFoldedAsTheRegistryFoldsItInTheSystemCodePage) {
  struct Case {
    unsigned code_page;
    const char* key;     // bytes in that code page
    const char* folded;  // UTF-8
    const char* hash;    // FNV-1a (64 bits) of the folded key's UTF-8, worked out apart
  };
  const Case cases[] = {
      // ASCII: letters upper-cased, empty names dropped.
      {1252, "SoftWare\\ORVEL\\Fax1", "SOFTWARE\\ORVEL\\FAX1", "5eb089edce954ec6"},
      {1252, "\\\\software\\\\orvel\\\\\\fax1\\", "SOFTWARE\\ORVEL\\FAX1", "5eb089edce954ec6"},
      {932, "SoftWare\\ORVEL\\Fax 1", "SOFTWARE\\ORVEL\\FAX 1", "7b82da1607e5d348"},
      // Latin-1 letters of 1252.
      {1252, "SoftWare\\ORVEL\\Fax\xe4", "SOFTWARE\\ORVEL\\FAX\xc3\x84", "7d98fd1609ac209c"},
      {1252, "SoftWare\\ORVEL\\B\xfcro \xe9t\xe9", "SOFTWARE\\ORVEL\\B\xc3\x9cRO \xc3\x89T\xc3\x89",
       "6bced68caf1f41d6"},
      {1252, "SoftWare\\ORVEL\\\xff", "SOFTWARE\\ORVEL\\\xc5\xb8",
       "bc60d81d7ee8f295"},  // y-diaeresis: U+0178
      {1252, "SoftWare\\ORVEL\\Fax\x81", "SOFTWARE\\ORVEL\\FAX\xc2\x81",
       "7d9c5e1609aefb46"},  // C1 in Windows' 1252
      {1252, "SoftWare\\ORVEL\\\xb5", "SOFTWARE\\ORVEL\\\xc2\xb5",
       "bc56cb1d7ee087f9"},  // the micro sign stays
      {1252,
       "SoftWare\\ORVEL\\Stra\xdf"
       "e",
       "SOFTWARE\\ORVEL\\STRA\xc3\x9f"
       "E",
       "bcf734c36ccac3ab"},  // no upper
      // Another code page: Cyrillic in 1251, the same key spelled in UTF-8.
      {1251, "SoftWare\\ORVEL\\\xf4\xe0\xea\xf1",
       "SOFTWARE\\ORVEL\\\xd0\xa4\xd0\x90\xd0\x9a\xd0\xa1", "369065749ef89d9d"},
      {65001, "SoftWare\\ORVEL\\\xd1\x84\xd0\xb0\xd0\xba\xd1\x81",
       "SOFTWARE\\ORVEL\\\xd0\xa4\xd0\x90\xd0\x9a\xd0\xa1", "369065749ef89d9d"},
      {65001, "SoftWare\\ORVEL\\fax\xc3\xa4", "SOFTWARE\\ORVEL\\FAX\xc3\x84", "7d98fd1609ac209c"},
      // 932: the second byte of a double-byte character may be 0x5C, and is no separator.
      {932, "SoftWare\\ORVEL\\\x95\x5c", "SOFTWARE\\ORVEL\\\xe8\xa1\xa8", "2d306e1f4e95a7b9"},
      {932, "SoftWare\\ORVEL\\\x95\x5c\\x", "SOFTWARE\\ORVEL\\\xe8\xa1\xa8\\X", "a33a68dd99a236a5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code_page) + " " + c.key);
    mctest::TempRoot root;
    UseCodePage(root, c.code_page);
    EXPECT_EQ(FoldedKeyPath(c.key), c.folded);
    EXPECT_EQ(HashPart(GuardLockName(c.key)), c.hash);
  }
}

TEST(GuardLockName, SpellingsOfOneKeyShareALockAndOtherKeysDoNot) {
  mctest::TempRoot root;
  UseCodePage(root, 1252);
  const std::string fax = GuardLockName("SoftWare\\ORVEL\\Fax\xe4");
  for (const char* same :
       {"SOFTWARE\\orvel\\FAX\xc4", "SoftWare\\ORVEL\\\\fax\xe4", "\\SoftWare\\ORVEL\\Fax\xc4\\\\",
        "\\\\software\\\\orvel\\\\\\fAX\xe4\\"}) {
    EXPECT_EQ(GuardLockName(same), fax) << same;
  }
  for (const char* other :
       {"SoftWare\\ORVEL\\Faxa", "SoftWare\\ORVEL\\Fax\xe5", "SoftWare\\ORVELFax\xe4",
        "SoftWare\\ORVEL\\Fax\xe4\\x", "SoftWare\\ORVEL\\Fax \xe4", "SoftWare\\ORVEL"}) {
    EXPECT_NE(GuardLockName(other), fax) << other;
  }
}

TEST(GuardLockName, TheLockIsOnePerUserAcrossSessions) {
  mctest::TempRoot root;
  const std::string name = GuardLockName("SoftWare\\ORVEL\\Fax1");
  const std::string user = "S-1-22-1-" + std::to_string(::getuid());
  EXPECT_EQ(name, "Global\\makecover-guard-" + user + "-5eb089edce954ec6");
}

TEST(GuardLockName, WithoutTheUsersIdentifierTheLockIsOnePerSession) {
  struct NoToken : plat::PlatformWrapper {
    using PlatformWrapper::PlatformWrapper;
    plat::BOOL OpenProcessToken(plat::HANDLE, plat::DWORD, plat::HANDLE*) override {
      return plat::FALSE;
    }
  };
  struct NoText : plat::PlatformWrapper {
    using PlatformWrapper::PlatformWrapper;
    plat::BOOL ConvertSidToStringSidA(void*, plat::LPSTR*) override { return plat::FALSE; }
  };
  mctest::TempRoot root;
  NoToken no_token(plat::Current());
  NoText no_text(plat::Current());
  for (plat::Platform* platform :
       {static_cast<plat::Platform*>(&no_token), static_cast<plat::Platform*>(&no_text)}) {
    plat::ScopedPlatform scoped(*platform);
    EXPECT_EQ(GuardLockName("SoftWare\\ORVEL\\Fax1"), "Local\\makecover-guard-5eb089edce954ec6");
  }
}

}  // namespace
}  // namespace mc
