/*
 * Prints one cover page job by running three programs in turn: a Python script draws the logo,
 * makecover-job writes the job with it, and makecover prints it. They work on files under one
 * root, so the logo must exist before the job is written. A failed step is reported but does not
 * stop the later ones; pages are returned only if all three exit with 0.
 */
#include "tests/support/fax_job.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/job_file.h"
#include "tests/support/numbered_name.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"

namespace mctest {

std::vector<std::filesystem::path> PrintFaxJob(const TempRoot& root, const FaxJob& job) {
  // Counts over the whole process, so a later job in the same root gets its own printer entry and
  // pages folder.
  static int printers = 0;
  const std::string printer = NumberedName("Fax", ++printers);
  const std::filesystem::path folder = root / ("pages-" + printer);
  std::filesystem::create_directories(folder);
  std::ofstream(root / "printers.ini", std::ios::app)
      << "[" << printer << "]\nDriver=VZ 5220DX (FAX) Driver\nFormat=" << job.format << "\n";
  std::ofstream(root / "system.ini") << "[System]\nLocale=en-US\n";
  const std::string logo = (root / "logo.bmp").string();
  const ProgramResult made =
      RunProgram("/usr/bin/python3", {MAKECOVER_SOURCE_DIR "/scripts/make_logo.py", logo});
  EXPECT_EQ(made.exit_code, 0) << made.err;
  std::vector<std::string> args = {"write",
                                   "--printer",
                                   printer,
                                   "--paper",
                                   job.paper,
                                   "--resolution",
                                   std::to_string(job.resolution),
                                   "--style",
                                   "2",
                                   "--logo",
                                   logo,
                                   "--logo-scale",
                                   "50",
                                   "--receiver",
                                   "Charles Babbage=+44 20 7946 0001",
                                   "--receiver",
                                   "Mary Somerville=+44 20 7946 0002"};
  const std::vector<std::string> sender = SenderAndCommentArgs();
  args.insert(args.end(), sender.begin(), sender.end());
  if (job.page_per_receiver) args.push_back("--page-per-receiver");
  const ProgramResult written = RunProgram("makecover-job", args);
  EXPECT_EQ(written.exit_code, 0) << written.err;
  RunOptions options;
  // The clock stands at a fixed time, and temporary files go to this printer's folder, where the
  // page files are then looked for.
  options.environment = {"MAKECOVER_TEST_LOCAL_TIME=2026-12-31 05:03:09",
                         "TMPDIR=" + folder.string() + "/"};
  // The driver name from printers.ini is passed split at its spaces, with the printer and an
  // exclamation mark before its first word.
  const ProgramResult run =
      RunProgram("makecover", {printer + "!VZ", "5220DX", "(FAX)", "Driver"}, options);
  EXPECT_EQ(run.exit_code, 0);
  if (made.exit_code != 0 || written.exit_code != 0 || run.exit_code != 0) return {};
  return FilesEndingWith(folder, ".tmp1");
}

}  // namespace mctest
