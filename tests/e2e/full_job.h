// The job the end-to-end tests of whole pages print: style 1 (a boxed title), a bilevel logo, a
// comment, the sender and three receivers on one page, A4, for the printer Fax1.
#ifndef MAKECOVER_TESTS_E2E_FULL_JOB_H_
#define MAKECOVER_TESTS_E2E_FULL_JOB_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bmp_bytes.h"
#include "tests/support/job_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_root.h"

namespace mctest {

// A bilevel logo of 240 x 120 pixels: a ring and three bars, as a 24-bit BMP.
inline std::vector<std::uint8_t> LogoBmp() {
  constexpr int kW = 240, kH = 120, kStride = kW * 3;
  std::vector<std::uint8_t> b = BmpHeaders(54 + kStride * kH, 54, 40, kW, kH, 24);
  for (int row = kH - 1; row >= 0; --row) {  // bottom-up
    for (int x = 0; x < kW; ++x) {
      const int dx = x - 60, dy = row - 60, d2 = dx * dx + dy * dy;
      bool ink = d2 >= 44 * 44 && d2 <= 56 * 56;
      for (int k = 0; k < 3; ++k) {
        ink = ink || (x >= 130 + 36 * k && x < 158 + 36 * k && row >= 80 - 25 * k && row < 112);
      }
      const std::uint8_t v = ink ? 0 : 255;
      b.insert(b.end(), {v, v, v});
    }
  }
  return b;
}

// Writes the logo to <root>/logo.bmp and the job with makecover-job; its result.
inline ProgramResult WriteFullJob(const TempRoot& root, int dpi) {
  WriteBytes(root / "logo.bmp", LogoBmp());
  std::vector<std::string> args = {"write",
                                   "--printer",
                                   "Fax1",
                                   "--paper",
                                   "A4",
                                   "--resolution",
                                   std::to_string(dpi),
                                   "--style",
                                   "1",
                                   "--logo",
                                   (root / "logo.bmp").string(),
                                   "--logo-scale",
                                   "50",
                                   "--logo-x",
                                   "100",
                                   "--logo-y",
                                   "0",
                                   "--receivers",
                                   "--receiver",
                                   "Charles Babbage=+44 20 7946 0001",
                                   "--receiver",
                                   "Mary Somerville=+44 20 7946 0002",
                                   "--receiver",
                                   "Augustus De Morgan=+44 20 7946 0003"};
  const std::vector<std::string> sender = SenderAndCommentArgs();
  args.insert(args.end(), sender.begin(), sender.end());
  return RunProgram("makecover-job", args);
}

// The local time every run of these tests sees, so that their pages are alike.
inline const std::string kFixedTime = "MAKECOVER_TEST_LOCAL_TIME=2026-12-31 05:03:09";

}  // namespace mctest

#endif  // MAKECOVER_TESTS_E2E_FULL_JOB_H_
