// Holds something the program must respect while it runs a command line and waits for it:
//
//   hold.exe guard PRINTER COMMAND_LINE...   the run-guard lock of a printer's key, as a run
//                                            under way holds it
//   hold.exe squat PRINTER COMMAND_LINE...   the lock's name, made first and held with a null
//                                            DACL, as another user could make it
//   hold.exe file PATH COMMAND_LINE...       a file opened without sharing, as the driver's
//                                            components hold a data file while they write it
//   hold.exe name PRINTER                    prints the name of the printer's run-guard lock
//
// Exits with the command's exit code, or 100 when the thing could not be held or the command
// not started.
// Our platform names come before <windows.h>, whose macros would rewrite them.
#include "app/run_guard.h"

#include "platform/win32/windows_headers.h"

#include <cstdio>
#include <string>

namespace {

// The printer's run-guard mutex, taken as the program takes it.
HANDLE HoldGuard(const char* printer) {
  const std::string key = std::string("SoftWare\\ORVEL\\") + printer;
  HANDLE lock = mc::CreateGuardLock(key.c_str());
  if (lock == nullptr || ::WaitForSingleObject(lock, 0) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "hold: cannot take %s\n", mc::GuardLockName(key.c_str()).c_str());
    if (lock != nullptr) ::CloseHandle(lock);
    return nullptr;
  }
  return lock;
}

// The lock's name made first, owned, with a null DACL (anyone may open it).
HANDLE SquatGuard(const char* printer) {
  const std::string key = std::string("SoftWare\\ORVEL\\") + printer;
  const std::string lock_name = mc::GuardLockName(key.c_str());
  SECURITY_DESCRIPTOR descriptor;
  if (!::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !::SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE)) {
    std::fprintf(stderr, "hold: no null DACL (error %lu)\n", ::GetLastError());
    return nullptr;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  HANDLE lock = ::CreateMutexA(&attributes, TRUE, lock_name.c_str());
  if (lock == nullptr || ::GetLastError() == ERROR_ALREADY_EXISTS) {
    std::fprintf(stderr, "hold: cannot make %s first\n", lock_name.c_str());
    if (lock != nullptr) ::CloseHandle(lock);
    return nullptr;
  }
  return lock;
}

// The file, open for reading and writing with no sharing.
HANDLE HoldFile(const char* path) {
  HANDLE file = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold: cannot open %s (error %lu)\n", path, ::GetLastError());
    return nullptr;
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "name") {
    const std::string key = std::string("SoftWare\\ORVEL\\") + argv[2];
    std::printf("%s\n", mc::GuardLockName(key.c_str()).c_str());
    return 0;
  }
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: hold guard|squat PRINTER COMMAND_LINE... | "
                 "hold file PATH COMMAND_LINE... | hold name PRINTER\n");
    return 100;
  }
  const std::string what = argv[1];
  const bool guard = what == "guard" || what == "squat";
  if (!guard && what != "file") {
    std::fprintf(stderr, "hold: say guard, squat or file, not %s\n", argv[1]);
    return 100;
  }
  HANDLE held = what == "guard"   ? HoldGuard(argv[2])
                : what == "squat" ? SquatGuard(argv[2])
                                  : HoldFile(argv[2]);
  if (held == nullptr) return 100;
  std::string command;
  for (int i = 3; i < argc; ++i) command += std::string(i > 3 ? " " : "") + argv[i];

  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    std::fprintf(stderr, "hold: cannot start %s (error %lu)\n", command.c_str(), ::GetLastError());
    return 100;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 100;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  if (guard) ::ReleaseMutex(held);
  ::CloseHandle(held);
  return static_cast<int>(code);
}
