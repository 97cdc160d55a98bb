// The process entry on Linux: forms the command-line tail the program's entry expects and
// hands over the program's instance handle. Compiled into the program's executable only (not
// into mc_platform), so tests keep their own main.
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <string>

#include "app/make_cover_main.h"
#include "platform/platform.h"
#include "platform/posix/base/memory_headroom.h"
#include "platform/posix/gdi32/font/font_face.h"
#include "platform/posix/kernel32/module.h"

namespace {

// Less than any page takes, more than the libraries' own start-up allocates.
constexpr std::size_t kStartHeadroom = 1u << 20;

// Runs before the initialisers of the libraries linked in statically: pixman's allocates and does
// not survive an allocation that fails. A process that cannot have a megabyte more prints nothing
// anyway; it ends here as a run that prints nothing ends, with 0, before it has touched anything.
__attribute__((constructor(101))) void EndUnlessThereIsMemoryToStart() {
  if (!plat::posix::HasMemoryHeadroom(kStartHeadroom)) ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit (RLIMIT_FSIZE) then fails with EFBIG like any other failed
  // write, instead of ending the process in the middle of a page with the guard still taken.
  std::signal(SIGXFSZ, SIG_IGN);
  // argv[1..] joined by single blanks; empty when there are no arguments. A writable copy: the
  // program cuts the tail in place.
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  constexpr int kShowNormal = 1;
  // The seam's calls never throw (posix/call_guard.h); should anything else, the program still
  // ends as it always does, with 0 and nothing printed, its guard and pages undone on the way.
  int exit_code = 0;
  try {
    exit_code = MakeCoverMain(plat::posix::ProgramInstance(), nullptr, tail.data(), kShowNormal);
  } catch (...) {
    exit_code = 0;
  }
  // The run has deleted its device contexts and fonts: give the font libraries' process-wide
  // caches back, so that a leak checker sees every byte returned.
  plat::posix::RealizedFont::ReleaseAll();
  return exit_code;
}
