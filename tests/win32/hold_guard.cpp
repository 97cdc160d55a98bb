// Stands in for a run of makecover that is under way: takes the run-guard lock of a printer's
// key, as a run holds it, then starts a command line and waits for it.
//
//   hold_guard.exe PRINTER COMMAND_LINE...
//
// Exits with the command's exit code, or 100 when the lock could not be taken or the command
// not started.
// Our platform names come before <windows.h>, whose macros would rewrite them.
#include "app/run_guard.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hold_guard PRINTER COMMAND_LINE...\n");
    return 100;
  }
  std::string key = std::string("SoftWare\\ORVEL\\") + argv[1];
  std::string lock_name = mc::GuardLockName(key.c_str());
  HANDLE lock = ::CreateMutexA(nullptr, TRUE, lock_name.c_str());
  if (lock == nullptr || ::GetLastError() == ERROR_ALREADY_EXISTS) {
    std::fprintf(stderr, "hold_guard: cannot take %s\n", lock_name.c_str());
    return 100;
  }
  std::string command;
  for (int i = 2; i < argc; ++i) command += std::string(i > 2 ? " " : "") + argv[i];

  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    std::fprintf(stderr, "hold_guard: cannot start %s (error %lu)\n", command.c_str(),
                 ::GetLastError());
    return 100;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 100;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ::ReleaseMutex(lock);
  ::CloseHandle(lock);
  return static_cast<int>(code);
}
