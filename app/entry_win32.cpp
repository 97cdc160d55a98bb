// The process entry of the Windows program: a GUI-subsystem program that opens no window. The
// fax driver starts it with the command-line tail "Printer!Driver"; the C runtime's start-up
// code hands that tail over without the program's own name and the blanks behind it.
#include "app/make_cover_main.h"
#include "platform/platform.h"

#include "platform/win32/windows_headers.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR command_tail, int show) {
  return MakeCoverMain(reinterpret_cast<plat::HINSTANCE>(instance), nullptr, command_tail, show);
}
