// The built program's debug output: a run that prints nothing says why in one line through
// OutputDebugStringA, which the emulation writes to standard error with MAKECOVER_DEBUG=1 and
// drops otherwise, so that the program still prints nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/job_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

TEST(DebugOutputE2e, ARunThatPrintsNothingSaysWhyOnlyToDebugOutput) {
  struct Case {
    const char* what;
    const char* printer;   // null: a name too long for its registry key
    std::size_t job_size;  // 0: no job file
    const char* line;      // the debug output with MAKECOVER_DEBUG=1
  };
  const Case cases[] = {
      {"a job that prints", "Fax1", 2004, ""},
      {"no tail", "", 2004, "makecover: no command-line tail (Printer!Driver): nothing printed\n"},
      {"no job file", "Fax1", 0,
       "makecover: no job settings file for the printer: nothing printed\n"},
      {"job file one byte short", "Fax1", 2003,
       "makecover: the job settings file is unusable: nothing printed\n"},
      {"a printer the spooler does not know", "Nope", 2004,
       "makecover: the printer cannot be opened or set up: nothing printed\n"},
      {"a printer name too long for its key", nullptr, 2004,
       "makecover: the printer name forms no registry key: nothing printed\n"},
  };
  mctest::TempRoot root;
  mctest::AddPrinter(root.path(), "Fax1", "records");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string printer;
    if (c.printer != nullptr) {
      printer = c.printer;
    } else {
      printer.append(241, 'p');
    }
    std::vector<std::string> words;
    if (!printer.empty()) words.push_back(printer + "!VZ 5220DX (FAX) Driver");
    const std::string stem = printer.empty() ? "Fax1" : printer;
    fs::remove(root / "AppData" / (stem + "-FAX_INFO.dat"));
    if (c.job_size != 0 && c.printer != nullptr) {
      std::vector<std::uint8_t> bytes = mctest::Job{}.Bytes();
      bytes.resize(c.job_size, 0);
      mctest::WriteBytes(root / "AppData" / (stem + "-FAX_INFO.dat"), bytes);
    }
    for (const char* setting : {"MAKECOVER_DEBUG=1", "MAKECOVER_DEBUG=0", "MAKECOVER_DEBUG"}) {
      SCOPED_TRACE(setting);
      const bool wanted = std::string(setting) == "MAKECOVER_DEBUG=1";
      mctest::RunOptions options;
      options.environment = {setting};
      const mctest::ProgramResult r = mctest::RunProgram("makecover", words, options);
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, wanted ? c.line : "");
    }
  }
}

}  // namespace
