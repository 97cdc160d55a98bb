// A records printer's job under an address-space limit (RLIMIT_AS, as `ulimit -v` sets it): a
// drawing call whose record may not be built whole for want of memory fails its job, which then
// publishes nothing; with memory to spare the same job publishes its page. Each job runs in a
// child process of its own, so that the limit holds for that job alone.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "tests/platform/posix/gdi32/tiny_page.h"

namespace {

namespace fs = std::filesystem;

// What the child says of its job, as its exit code.
enum Outcome { kNothingPublished = 10, kPagePublished = 11, kSetUpFailed = 12 };

// The process's address space now, in bytes.
rlim_t AddressSpaceNow() {
  unsigned long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  const int read = std::fscanf(statm, "%lu", &pages);
  std::fclose(statm);
  return read == 1 ? static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// In the child: opens a page on the records printer "Rec" and draws on it, then allows the
// process `spare` bytes more address space than it has, draws one line through the seam and
// ends the job.
[[noreturn]] void DrawUnderLimit(const std::string& output, rlim_t spare) {
  // Large blocks each get a mapping of their own and the heap keeps no large free block, so that
  // what the limit allows is what the process can still get.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  plat::HDC dc = plat::CreateDCA("WINSPOOL", "Rec", nullptr, nullptr);
  plat::DOCINFOA doc{sizeof(plat::DOCINFOA), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
  if (dc == nullptr || plat::StartDocA(dc, &doc) <= 0 || plat::StartPage(dc) <= 0 ||
      !plat::MoveToEx(dc, 1, 1, nullptr) || !plat::LineTo(dc, 20, 1)) {
    ::_exit(kSetUpFailed);
  }
  malloc_trim(0);
  const rlim_t now = AddressSpaceNow();
  rlimit limit{};
  if (now == 0 || ::getrlimit(RLIMIT_AS, &limit) != 0) ::_exit(kSetUpFailed);
  const rlim_t unlimited = limit.rlim_cur;
  limit.rlim_cur = now + spare;
  if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(kSetUpFailed);
  plat::LineTo(dc, 20, 20);
  plat::EndPage(dc);
  plat::EndDoc(dc);
  limit.rlim_cur = unlimited;
  ::setrlimit(RLIMIT_AS, &limit);
  plat::DeleteDC(dc);
  ::_exit(::access(output.c_str(), F_OK) == 0 ? kPagePublished : kNothingPublished);
}

TEST(RecordsMemoryTest, ADrawingCallWithoutMemoryForItsRecordFailsTheJob) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not run under an address-space limit";
#endif
  struct Case {
    const char* what;
    rlim_t spare;
    Outcome outcome;
  };
  const Case cases[] = {
      {"half a megabyte to spare", 512 * 1024, kNothingPublished},
      {"64 megabytes to spare", 64 << 20, kPagePublished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mctest::TempRoot root;
    mctest::WriteTinyPrinters(root);
    const std::string output = (root / "job.out").string();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) DrawUnderLimit(output, c.spare);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.outcome);
    EXPECT_EQ(fs::exists(output), c.outcome == kPagePublished);
  }
}

}  // namespace
