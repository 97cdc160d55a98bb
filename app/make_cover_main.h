// The program's entry, called by the backend's process entry (WinMain on Windows; main on
// Linux, which forms the command-line tail from argv[1..] joined by single blanks). Returns the
// process exit code.
#ifndef MAKECOVER_APP_MAKE_COVER_MAIN_H_
#define MAKECOVER_APP_MAKE_COVER_MAIN_H_

#include "platform/platform.h"

int MakeCoverMain(plat::HINSTANCE instance, plat::HINSTANCE previous, char* command_tail, int show);

#endif  // MAKECOVER_APP_MAKE_COVER_MAIN_H_
