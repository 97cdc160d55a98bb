// Where the emulation keeps its files when MAKECOVER_ROOT does not say.
#include "platform/posix/base/root.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/posix/kernel32/profile_reader.h"
#include "platform/posix/posix_platform.h"
#include "tests/support/temp_root.h"

namespace plat::posix {
namespace {

TEST(Root, FollowsTheEnvironmentAndNeverFallsToTheFileSystemRoot) {
  const std::string account_home = ::getpwuid(::getuid())->pw_dir;
  struct Case {
    std::optional<std::string> root, xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {"/r/mc", "/x", "/h", "/r/mc"},
      {"", "/x", "/h", "/x/makecover"},
      {std::nullopt, "/x", "/h", "/x/makecover"},
      {std::nullopt, "relative", "/h", "/h/.local/share/makecover"},
      {std::nullopt, std::nullopt, "/h", "/h/.local/share/makecover"},
      {std::nullopt, std::nullopt, std::nullopt, account_home + "/.local/share/makecover"},
      {std::nullopt, std::nullopt, "not/absolute", account_home + "/.local/share/makecover"},
  };
  for (const Case& c : cases) {
    const mctest::MachineVariables variables = {
        {"MAKECOVER_ROOT", c.root}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}};
    EXPECT_EQ(RootFolder(mctest::LookupOf(variables)), c.expected);
  }
}

// A root's machine keeps every file in the root and reads its settings files once, when it is
// built: a file changed afterwards is seen by the next machine only.
TEST(MachineAtRoot, KeepsItsFilesInTheRootAndReadsItsSettingsOnce) {
  mctest::TempRoot root;
  std::ofstream(root / "system.ini") << "[System]\nCodePage=932\nLocale=de-DE\n";
  std::ofstream(root / "printers.ini") << "[Fax1]\nFormat=records\n";
  const mctest::MachineVariables variables = {{"TMPDIR", std::nullopt}};
  const Machine machine = MachineAtRoot(root.path().string(), mctest::LookupOf(variables));
  const std::string base = root.path().string();
  EXPECT_EQ(machine.root, base);
  EXPECT_EQ(machine.app_data, base + "/AppData");
  EXPECT_EQ(machine.registry, base + "/registry.sqlite3");
  EXPECT_EQ(machine.locks, base + "/locks");
  EXPECT_EQ(machine.font_cache, base + "/fonts.cache");
  EXPECT_EQ(machine.temp_folder, base + "/Temp/");
  EXPECT_TRUE(machine.temp_folder_made_on_use);
  EXPECT_EQ(machine.code_page, 932u);
  EXPECT_EQ(machine.ui_language, 0x0407);
  ASSERT_NE(machine.printers, nullptr);
  EXPECT_TRUE(machine.printers->SectionName("fax1"));
  std::ofstream(root / "system.ini") << "[System]\nCodePage=1251\n";
  EXPECT_EQ(machine.code_page, 932u);
  EXPECT_EQ(MachineAtRoot(base, mctest::LookupOf(variables)).code_page, 1251u);

  // No root: no file at all, and what the environment gives.
  const mctest::MachineVariables tmpdir = {{"TMPDIR", "/var/tmp"}, {"LC_ALL", "ja_JP.UTF-8"}};
  const Machine none = MachineAtRoot("", mctest::LookupOf(tmpdir));
  for (const std::string* folder :
       {&none.root, &none.app_data, &none.registry, &none.locks, &none.font_cache}) {
    EXPECT_EQ(*folder, "");
  }
  EXPECT_EQ(none.temp_folder, "/var/tmp/");
  EXPECT_FALSE(none.temp_folder_made_on_use);
  EXPECT_EQ(none.code_page, 1252u);
  EXPECT_EQ(none.ui_language, 0x0411);
  EXPECT_EQ(none.printers, nullptr);
}

}  // namespace
}  // namespace plat::posix
