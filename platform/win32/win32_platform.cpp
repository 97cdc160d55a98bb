// The Windows backend: every Platform member is the real Win32 call of the same name. Our
// handle and struct types are converted to the real ones at this one place.
//
// platform.h comes before <windows.h>: windows.h defines macros (TRUE, HKEY_CURRENT_USER,
// GENERIC_READ, ...) that would otherwise rewrite our namespace constants. Below the include,
// this file uses none of those names from plat::.
#include "platform/platform.h"

#include <cstddef>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shlobj.h>
#include <windows.h>
#include <winspool.h>

namespace {

// The driver's DEVMODEA buffer is handed through unchanged, so our struct must be the real one
// byte for byte.
static_assert(sizeof(plat::DEVMODEA) == sizeof(::DEVMODEA));
#define MC_SAME_OFFSET(field) \
  static_assert(offsetof(plat::DEVMODEA, field) == offsetof(::DEVMODEA, field), #field)
MC_SAME_OFFSET(dmDeviceName);
MC_SAME_OFFSET(dmSpecVersion);
MC_SAME_OFFSET(dmDriverVersion);
MC_SAME_OFFSET(dmSize);
MC_SAME_OFFSET(dmDriverExtra);
MC_SAME_OFFSET(dmFields);
MC_SAME_OFFSET(dmOrientation);
MC_SAME_OFFSET(dmPaperSize);
MC_SAME_OFFSET(dmPaperLength);
MC_SAME_OFFSET(dmPaperWidth);
MC_SAME_OFFSET(dmScale);
MC_SAME_OFFSET(dmCopies);
MC_SAME_OFFSET(dmDefaultSource);
MC_SAME_OFFSET(dmPrintQuality);
MC_SAME_OFFSET(dmColor);
MC_SAME_OFFSET(dmDuplex);
MC_SAME_OFFSET(dmYResolution);
MC_SAME_OFFSET(dmTTOption);
MC_SAME_OFFSET(dmCollate);
MC_SAME_OFFSET(dmFormName);
MC_SAME_OFFSET(dmLogPixels);
MC_SAME_OFFSET(dmBitsPerPel);
MC_SAME_OFFSET(dmPelsWidth);
MC_SAME_OFFSET(dmPelsHeight);
MC_SAME_OFFSET(dmNup);
MC_SAME_OFFSET(dmICMMethod);
MC_SAME_OFFSET(dmMediaType);
MC_SAME_OFFSET(dmPanningHeight);
#undef MC_SAME_OFFSET

// DOCINFOA is handed through as well.
static_assert(sizeof(plat::DOCINFOA) == sizeof(::DOCINFOA));
static_assert(offsetof(plat::DOCINFOA, cbSize) == offsetof(::DOCINFOA, cbSize));
static_assert(offsetof(plat::DOCINFOA, lpszDocName) == offsetof(::DOCINFOA, lpszDocName));
static_assert(offsetof(plat::DOCINFOA, lpszOutput) == offsetof(::DOCINFOA, lpszOutput));
static_assert(offsetof(plat::DOCINFOA, lpszDatatype) == offsetof(::DOCINFOA, lpszDatatype));
static_assert(offsetof(plat::DOCINFOA, fwType) == offsetof(::DOCINFOA, fwType));

// Scalar types must be the real ones, or the pass-through below would convert silently.
static_assert(sizeof(plat::DWORD) == sizeof(::DWORD) && sizeof(plat::LONG) == sizeof(::LONG));
static_assert(sizeof(plat::SIZE_T) == sizeof(::SIZE_T) && sizeof(plat::UINT) == sizeof(::UINT));

::HKEY Real(plat::HKEY key) { return reinterpret_cast<::HKEY>(key); }
::HKEY* Real(plat::HKEY* key) { return reinterpret_cast<::HKEY*>(key); }
::HMODULE Real(plat::HMODULE module) { return reinterpret_cast<::HMODULE>(module); }
::HWND Real(plat::HWND window) { return reinterpret_cast<::HWND>(window); }
::HDC Real(plat::HDC dc) { return reinterpret_cast<::HDC>(dc); }
::DEVMODEA* Real(plat::DEVMODEA* mode) { return reinterpret_cast<::DEVMODEA*>(mode); }
const ::DEVMODEA* Real(const plat::DEVMODEA* mode) {
  return reinterpret_cast<const ::DEVMODEA*>(mode);
}
const ::DOCINFOA* Real(const plat::DOCINFOA* doc_info) {
  return reinterpret_cast<const ::DOCINFOA*>(doc_info);
}
// Win32 declares these parameters writable but only reads them.
::LPSTR Writable(plat::LPCSTR text) { return const_cast<::LPSTR>(text); }
::DEVMODEA* Writable(const plat::DEVMODEA* mode) { return const_cast<::DEVMODEA*>(Real(mode)); }

class Win32Platform final : public plat::Platform {
 public:
  plat::DWORD GetLastError() override { return ::GetLastError(); }
  void SetLastError(plat::DWORD error) override { ::SetLastError(error); }

  plat::DWORD GetModuleFileNameA(plat::HMODULE module, plat::LPSTR filename,
                                 plat::DWORD size) override {
    return ::GetModuleFileNameA(Real(module), filename, size);
  }
  plat::HMODULE LoadLibraryA(plat::LPCSTR file_name) override {
    return reinterpret_cast<plat::HMODULE>(::LoadLibraryA(file_name));
  }
  plat::BOOL FreeLibrary(plat::HMODULE module) override { return ::FreeLibrary(Real(module)); }

  plat::HRESULT SHGetFolderPathA(plat::HWND owner, int csidl, plat::HANDLE token, plat::DWORD flags,
                                 plat::LPSTR path) override {
    return ::SHGetFolderPathA(Real(owner), csidl, token, flags, path);
  }

  plat::LONG RegCreateKeyA(plat::HKEY key, plat::LPCSTR sub_key, plat::HKEY* result) override {
    return ::RegCreateKeyA(Real(key), sub_key, Real(result));
  }
  plat::LONG RegOpenKeyA(plat::HKEY key, plat::LPCSTR sub_key, plat::HKEY* result) override {
    return ::RegOpenKeyA(Real(key), sub_key, Real(result));
  }
  plat::LONG RegSetValueExA(plat::HKEY key, plat::LPCSTR value_name, plat::DWORD reserved,
                            plat::DWORD type, const plat::BYTE* data, plat::DWORD size) override {
    return ::RegSetValueExA(Real(key), value_name, reserved, type, data, size);
  }
  plat::LONG RegQueryValueExA(plat::HKEY key, plat::LPCSTR value_name, plat::DWORD* reserved,
                              plat::DWORD* type, plat::BYTE* data, plat::DWORD* size) override {
    return ::RegQueryValueExA(Real(key), value_name, reserved, type, data, size);
  }
  plat::LONG RegCloseKey(plat::HKEY key) override { return ::RegCloseKey(Real(key)); }

  plat::HANDLE CreateFileA(plat::LPCSTR file_name, plat::DWORD desired_access,
                           plat::DWORD share_mode, void* security_attributes,
                           plat::DWORD creation_disposition, plat::DWORD flags_and_attributes,
                           plat::HANDLE template_file) override {
    return ::CreateFileA(file_name, desired_access, share_mode,
                         static_cast<::SECURITY_ATTRIBUTES*>(security_attributes),
                         creation_disposition, flags_and_attributes, template_file);
  }
  plat::DWORD GetFileSize(plat::HANDLE file, plat::DWORD* size_high) override {
    return ::GetFileSize(file, size_high);
  }
  plat::BOOL ReadFile(plat::HANDLE file, void* buffer, plat::DWORD to_read, plat::DWORD* read,
                      void* overlapped) override {
    return ::ReadFile(file, buffer, to_read, read, static_cast<::OVERLAPPED*>(overlapped));
  }
  plat::BOOL CloseHandle(plat::HANDLE object) override { return ::CloseHandle(object); }

  plat::HANDLE GetProcessHeap() override { return ::GetProcessHeap(); }
  void* HeapAlloc(plat::HANDLE heap, plat::DWORD flags, plat::SIZE_T bytes) override {
    return ::HeapAlloc(heap, flags, bytes);
  }
  plat::BOOL HeapFree(plat::HANDLE heap, plat::DWORD flags, void* memory) override {
    return ::HeapFree(heap, flags, memory);
  }

  plat::DWORD GetTempPathA(plat::DWORD buffer_length, plat::LPSTR buffer) override {
    return ::GetTempPathA(buffer_length, buffer);
  }
  plat::UINT GetTempFileNameA(plat::LPCSTR path_name, plat::LPCSTR prefix, plat::UINT unique,
                              plat::LPSTR temp_file_name) override {
    return ::GetTempFileNameA(path_name, prefix, unique, temp_file_name);
  }

  plat::HANDLE CreateMutexA(void* security_attributes, plat::BOOL initial_owner,
                            plat::LPCSTR name) override {
    return ::CreateMutexA(static_cast<::SECURITY_ATTRIBUTES*>(security_attributes), initial_owner,
                          name);
  }
  plat::DWORD WaitForSingleObject(plat::HANDLE object, plat::DWORD milliseconds) override {
    return ::WaitForSingleObject(object, milliseconds);
  }
  plat::BOOL ReleaseMutex(plat::HANDLE mutex) override { return ::ReleaseMutex(mutex); }

  plat::BOOL OpenPrinterA(plat::LPCSTR printer_name, plat::HANDLE* printer,
                          void* defaults) override {
    return ::OpenPrinterA(Writable(printer_name), printer,
                          static_cast<::PRINTER_DEFAULTSA*>(defaults));
  }
  plat::BOOL ClosePrinter(plat::HANDLE printer) override { return ::ClosePrinter(printer); }
  plat::LONG DocumentPropertiesA(plat::HWND window, plat::HANDLE printer, plat::LPCSTR device_name,
                                 plat::DEVMODEA* out, const plat::DEVMODEA* in,
                                 plat::DWORD mode) override {
    return ::DocumentPropertiesA(Real(window), printer, Writable(device_name), Real(out),
                                 Writable(in), mode);
  }

  plat::HDC CreateDCA(plat::LPCSTR driver, plat::LPCSTR device, plat::LPCSTR output,
                      const plat::DEVMODEA* init_data) override {
    return reinterpret_cast<plat::HDC>(::CreateDCA(driver, device, output, Real(init_data)));
  }
  plat::BOOL DeleteDC(plat::HDC dc) override { return ::DeleteDC(Real(dc)); }
  int GetDeviceCaps(plat::HDC dc, int index) override { return ::GetDeviceCaps(Real(dc), index); }
  int StartDocA(plat::HDC dc, const plat::DOCINFOA* doc_info) override {
    return ::StartDocA(Real(dc), Real(doc_info));
  }
  int StartPage(plat::HDC dc) override { return ::StartPage(Real(dc)); }
  int EndPage(plat::HDC dc) override { return ::EndPage(Real(dc)); }
  int EndDoc(plat::HDC dc) override { return ::EndDoc(Real(dc)); }
};

}  // namespace

plat::Platform& plat::DefaultPlatform() {
  static Win32Platform platform;
  return platform;
}
