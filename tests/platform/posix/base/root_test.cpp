// Where the emulation keeps its files when MAKECOVER_ROOT does not say.
#include "platform/posix/base/root.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace plat::posix {
namespace {

using mctest::ScopedEnv;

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
    ScopedEnv root("MAKECOVER_ROOT", c.root);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Root(), c.expected);
    EXPECT_EQ(UnderRoot("AppData"), c.expected + "/AppData");
  }
}

}  // namespace
}  // namespace plat::posix
