// A whole cover page job as a user sends one (style 2, a logo, a comment, the sender and two
// receivers, the clock standing still), written by makecover-job and printed by the built
// program on a printer of one page format, for tests of the pages a fax stack sends.
#ifndef MAKECOVER_TESTS_SUPPORT_FAX_JOB_H_
#define MAKECOVER_TESTS_SUPPORT_FAX_JOB_H_

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_root.h"

namespace mctest {

struct FaxJob {
  std::string format = "tiff-g3";
  std::string paper = "A4";
  int resolution = 196;
  bool page_per_receiver = false;
};

// Prints `job` in `root` (each call its own printer, so one root can hold several jobs) and
// returns the page files of the run, in name order; none when a program failed.
std::vector<std::filesystem::path> PrintFaxJob(const TempRoot& root, const FaxJob& job);

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_FAX_JOB_H_
