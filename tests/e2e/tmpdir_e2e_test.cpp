// The built program with a TMPDIR it must not take: relative, climbing out with "..\..", or
// longer than a path may be. The page lands in <root>/Temp and the name handed to the spooler is
// absolute; an absolute TMPDIR that fits is still taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/job_file.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

// Every CP_ file anywhere under `folder`.
std::vector<fs::path> TempFilesUnder(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.path().filename().string().rfind("CP_", 0) == 0) found.push_back(e.path());
  }
  return found;
}

// The lpszOutput the page's job was spooled under, from its first record.
std::string SpooledName(const fs::path& page) {
  std::istringstream lines(mctest::ReadWholeFile(page));
  std::string first;
  std::getline(lines, first);
  const nlohmann::json record = nlohmann::json::parse(first, nullptr, false);
  return record.is_object() && record.contains("output") && record["output"].is_string()
             ? record["output"].get<std::string>()
             : "";
}

TEST(TmpdirE2e, OnlyAnAbsoluteTmpdirThatFitsIsTaken) {
  mctest::TempRoot root;
  mctest::AddPrinter(root.path(), "Fax1", "records");
  mctest::WriteBytes(root / "AppData/Fax1-FAX_INFO.dat", mctest::Job{}.Bytes());
  // The program starts two folders down, with a folder of the relative name beside it, so that
  // a relative TMPDIR would find somewhere to write inside the root.
  const fs::path start = root / "work/a/b";
  fs::create_directories(start / "rel");
  const fs::path own = root / "own";
  fs::create_directories(own);
  const std::string root_text = root.path().string();
  const fs::path near_max = root / std::string(250 - root_text.size(), 'n');
  fs::create_directories(near_max);

  struct Case {
    const char* what;
    std::string tmpdir;
    fs::path lands_in;
  } cases[] = {
      {"relative", "rel", root / "Temp"},
      {"climbing out", "..\\..", root / "Temp"},
      {"longer than a path", std::string("/").append(300, 'x'), root / "Temp"},
      {"a folder that leaves no room for the names", near_max.string(), root / "Temp"},
      {"absolute and fits", own.string(), own},
  };
  const fs::path old_cwd = fs::current_path();
  fs::current_path(start);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mctest::ScopedEnv tmpdir("TMPDIR", c.tmpdir.c_str());
    const mctest::ProgramResult r =
        mctest::RunProgram("makecover", {"Fax1!VZ 5220DX (FAX) Driver"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out + r.err, "");
    const std::vector<fs::path> made = TempFilesUnder(root.path());
    ASSERT_EQ(made.size(), 2u);  // the name and its page
    for (const fs::path& file : made) EXPECT_EQ(file.parent_path(), c.lands_in) << file;
    const fs::path page = made[0].extension() == ".tmp1" ? made[0] : made[1];
    EXPECT_EQ(SpooledName(page), page.string());
    for (const fs::path& file : made) fs::remove(file);
  }
  fs::current_path(old_cwd);
}

}  // namespace
