// The process entry of the Windows program: a GUI-subsystem program that opens no window. The
// fax driver starts it with the command-line tail "Printer!Driver"; the C runtime's start-up
// code hands that tail over without the program's own name and the blanks behind it.
#include "platform/platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR command_tail, int show) {
  return MakeCoverMain(reinterpret_cast<plat::HINSTANCE>(instance), nullptr, command_tail, show);
}
