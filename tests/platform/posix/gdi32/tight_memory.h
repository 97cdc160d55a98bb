// Holds this process's address space to a little more than it has mapped now: an allocation of
// a megabyte fails from then on, small ones still find room. For a test's own process (a death
// test's), never the test program's.
#ifndef MAKECOVER_TESTS_PLATFORM_POSIX_GDI32_TIGHT_MEMORY_H_
#define MAKECOVER_TESTS_PLATFORM_POSIX_GDI32_TIGHT_MEMORY_H_

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace mctest {

// False when the limit could not be set.
inline bool HoldAddressSpaceTight() {
  rlim_t pages = 0;
  {
    std::ifstream statm("/proc/self/statm");
    statm >> pages;
  }
  rlimit limit{};
  if (pages == 0 || ::getrlimit(RLIMIT_AS, &limit) != 0) return false;
  limit.rlim_cur = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256u << 10);
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace mctest

#endif  // MAKECOVER_TESTS_PLATFORM_POSIX_GDI32_TIGHT_MEMORY_H_
