// The Linux backend: every call of the Platform interface goes to the emulation of the Win32
// service of the same name (registry on SQLite, files with flock share modes, printers and
// spooler from printers.ini, ...), each kept in the file named for what it emulates.
#include "platform/platform.h"
#include "platform/posix/files.h"
#include "platform/posix/heap.h"
#include "platform/posix/last_error.h"
#include "platform/posix/module.h"
#include "platform/posix/named_mutex.h"
#include "platform/posix/print_dc.h"
#include "platform/posix/printers.h"
#include "platform/posix/registry.h"
#include "platform/posix/shell_folder.h"
#include "platform/posix/temp_files.h"

namespace plat {
namespace {

class PosixPlatform final : public Platform {
 public:
  DWORD GetLastError() override { return posix::LastError(); }
  void SetLastError(DWORD error) override { posix::SetError(error); }
  DWORD GetModuleFileNameA(HMODULE module, LPSTR filename, DWORD size) override {
    return posix::GetModuleFileNameA(module, filename, size);
  }
  HMODULE LoadLibraryA(LPCSTR file_name) override { return posix::LoadLibraryA(file_name); }
  BOOL FreeLibrary(HMODULE module) override { return posix::FreeLibrary(module); }
  HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, LPSTR path) override {
    return posix::SHGetFolderPathA(owner, csidl, token, flags, path);
  }
  LONG RegCreateKeyA(HKEY key, LPCSTR sub_key, HKEY* result) override {
    return posix::RegCreateKeyA(key, sub_key, result);
  }
  LONG RegOpenKeyA(HKEY key, LPCSTR sub_key, HKEY* result) override {
    return posix::RegOpenKeyA(key, sub_key, result);
  }
  LONG RegSetValueExA(HKEY key, LPCSTR value_name, DWORD reserved, DWORD type, const BYTE* data,
                      DWORD size) override {
    return posix::RegSetValueExA(key, value_name, reserved, type, data, size);
  }
  LONG RegQueryValueExA(HKEY key, LPCSTR value_name, DWORD* reserved, DWORD* type, BYTE* data,
                        DWORD* size) override {
    return posix::RegQueryValueExA(key, value_name, reserved, type, data, size);
  }
  LONG RegCloseKey(HKEY key) override { return posix::RegCloseKey(key); }
  HANDLE CreateFileA(LPCSTR file_name, DWORD desired_access, DWORD share_mode,
                     void* security_attributes, DWORD creation_disposition,
                     DWORD flags_and_attributes, HANDLE template_file) override {
    return posix::CreateFileA(file_name, desired_access, share_mode, security_attributes,
                              creation_disposition, flags_and_attributes, template_file);
  }
  DWORD GetFileSize(HANDLE file, DWORD* size_high) override {
    return posix::GetFileSize(file, size_high);
  }
  BOOL ReadFile(HANDLE file, void* buffer, DWORD to_read, DWORD* read, void* overlapped) override {
    return posix::ReadFile(file, buffer, to_read, read, overlapped);
  }
  BOOL CloseHandle(HANDLE object) override { return posix::CloseHandle(object); }
  HANDLE GetProcessHeap() override { return posix::GetProcessHeap(); }
  void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) override {
    return posix::HeapAlloc(heap, flags, bytes);
  }
  BOOL HeapFree(HANDLE heap, DWORD flags, void* memory) override {
    return posix::HeapFree(heap, flags, memory);
  }
  DWORD GetTempPathA(DWORD buffer_length, LPSTR buffer) override {
    return posix::GetTempPathA(buffer_length, buffer);
  }
  UINT GetTempFileNameA(LPCSTR path_name, LPCSTR prefix, UINT unique,
                        LPSTR temp_file_name) override {
    return posix::GetTempFileNameA(path_name, prefix, unique, temp_file_name);
  }
  HANDLE CreateMutexA(void* security_attributes, BOOL initial_owner, LPCSTR name) override {
    return posix::CreateMutexA(security_attributes, initial_owner, name);
  }
  DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) override {
    return posix::WaitForSingleObject(object, milliseconds);
  }
  BOOL ReleaseMutex(HANDLE mutex) override { return posix::ReleaseMutex(mutex); }
  BOOL OpenPrinterA(LPCSTR printer_name, HANDLE* printer, void* defaults) override {
    return posix::OpenPrinterA(printer_name, printer, defaults);
  }
  BOOL ClosePrinter(HANDLE printer) override { return posix::ClosePrinter(printer); }
  LONG DocumentPropertiesA(HWND window, HANDLE printer, LPCSTR device_name, DEVMODEA* out,
                           const DEVMODEA* in, DWORD mode) override {
    return posix::DocumentPropertiesA(window, printer, device_name, out, in, mode);
  }
  HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init_data) override {
    return posix::CreateDCA(driver, device, output, init_data);
  }
  BOOL DeleteDC(HDC dc) override { return posix::DeleteDC(dc); }
  int GetDeviceCaps(HDC dc, int index) override { return posix::GetDeviceCaps(dc, index); }
  int StartDocA(HDC dc, const DOCINFOA* doc_info) override {
    return posix::StartDocA(dc, doc_info);
  }
  int StartPage(HDC dc) override { return posix::StartPage(dc); }
  int EndPage(HDC dc) override { return posix::EndPage(dc); }
  int EndDoc(HDC dc) override { return posix::EndDoc(dc); }
};

}  // namespace

Platform& DefaultPlatform() {
  static PosixPlatform platform;
  return platform;
}

}  // namespace plat
