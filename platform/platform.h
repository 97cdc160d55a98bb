// The one narrow interface between makecover's core (app/, store/, render/) and the OS.
//
// The core speaks the Win32 vocabulary: every call below has the name, argument order and
// meaning of the Win32 call of the same name, with our own small types and constants that
// carry the Win32 values. Two backends implement it: platform/win32 passes each call to the
// real one; platform/posix emulates it on Linux.
//
// Everything is reached through one `Platform` object (`Current()`), so a test can replace a
// single call (a failing ReadFile, OpenPrinterA or HeapAlloc) with a `PlatformWrapper` and
// leave every other call to the real backend.
//
// Paths handed in by the core are Windows-style: `\` separates components (the posix backend
// accepts `/` as well).
#ifndef MAKECOVER_PLATFORM_PLATFORM_H_
#define MAKECOVER_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>

namespace plat {

// ---- Scalar types -------------------------------------------------------------------------
#ifdef _WIN32
using DWORD = unsigned long;
using LONG = long;
#else
using DWORD = std::uint32_t;
using LONG = std::int32_t;
#endif
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using UINT = unsigned int;
using HRESULT = LONG;
using LPSTR = char*;
using LPCSTR = const char*;
using SIZE_T = std::size_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// ---- Handles (opaque; each backend gives them meaning) -------------------------------------
using HANDLE = void*;
struct HKEY__;
using HKEY = HKEY__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
struct HWND__;
using HWND = HWND__*;
struct HDC__;
using HDC = HDC__*;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
inline HKEY const HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));

constexpr DWORD MAX_PATH = 260;

// ---- Error codes (GetLastError, registry results) ------------------------------------------
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_HANDLE_EOF = 38;
constexpr LONG ERROR_SHARING_VIOLATION = 32;
constexpr LONG ERROR_FILE_EXISTS = 80;
constexpr LONG ERROR_BUFFER_OVERFLOW = 111;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_INVALID_NAME = 123;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_FILENAME_EXCED_RANGE = 206;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NOT_OWNER = 288;
constexpr LONG ERROR_BAD_EXE_FORMAT = 193;
constexpr LONG ERROR_MOD_NOT_FOUND = 126;
constexpr LONG ERROR_NOACCESS = 998;
constexpr LONG ERROR_BADDB = 1009;
constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_INVALID_PRINTER_NAME = 1801;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// ---- Registry --------------------------------------------------------------------------------
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// ---- Files -----------------------------------------------------------------------------------
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

// ---- Heap ------------------------------------------------------------------------------------
constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;

// ---- Shell folders ---------------------------------------------------------------------------
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// ---- Synchronisation -------------------------------------------------------------------------
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD INFINITE = 0xFFFFFFFFu;

// ---- Printer settings ------------------------------------------------------------------------
constexpr DWORD DM_OUT_BUFFER = 2;
constexpr DWORD DM_IN_PROMPT = 4;
constexpr DWORD DM_IN_BUFFER = 8;
constexpr LONG IDOK = 1;

constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_SCALE = 0x00000010;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_DUPLEX = 0x00001000;
constexpr DWORD DM_YRESOLUTION = 0x00002000;

constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMCOLOR_MONOCHROME = 1;
constexpr short DMCOLOR_COLOR = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_USER = 256;

constexpr std::size_t CCHDEVICENAME = 32;
constexpr std::size_t CCHFORMNAME = 32;

// The printer form of the Win32 DEVMODEA, laid out byte for byte as the Win32 one (156 bytes,
// natural alignment) so that a buffer of the size the driver reports can be handed through
// unchanged. Drivers append `dmDriverExtra` private bytes after `dmSize` bytes.
struct DEVMODEA {
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmPaperLength;
  short dmPaperWidth;
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmNup;
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA must keep the Win32 layout");

struct DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
};

// GetDeviceCaps indices.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;

constexpr int SP_ERROR = -1;

// ---- The interface -----------------------------------------------------------------------------
// Every member keeps the Win32 meaning of the call it is named after; pointer arguments that
// Win32 declares non-const but never writes are const here.
class Platform {
 public:
  virtual ~Platform() = default;

  // Errors
  virtual DWORD GetLastError() = 0;
  virtual void SetLastError(DWORD error) = 0;

  // Modules and resources
  virtual DWORD GetModuleFileNameA(HMODULE module, LPSTR filename, DWORD size) = 0;
  virtual HMODULE LoadLibraryA(LPCSTR file_name) = 0;
  virtual BOOL FreeLibrary(HMODULE module) = 0;

  // Shell folders
  virtual HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags,
                                   LPSTR path) = 0;

  // Registry (HKEY_CURRENT_USER and keys opened below it)
  virtual LONG RegCreateKeyA(HKEY key, LPCSTR sub_key, HKEY* result) = 0;
  virtual LONG RegOpenKeyA(HKEY key, LPCSTR sub_key, HKEY* result) = 0;
  virtual LONG RegSetValueExA(HKEY key, LPCSTR value_name, DWORD reserved, DWORD type,
                              const BYTE* data, DWORD size) = 0;
  virtual LONG RegQueryValueExA(HKEY key, LPCSTR value_name, DWORD* reserved, DWORD* type,
                                BYTE* data, DWORD* size) = 0;
  virtual LONG RegCloseKey(HKEY key) = 0;

  // Files
  virtual HANDLE CreateFileA(LPCSTR file_name, DWORD desired_access, DWORD share_mode,
                             void* security_attributes, DWORD creation_disposition,
                             DWORD flags_and_attributes, HANDLE template_file) = 0;
  virtual DWORD GetFileSize(HANDLE file, DWORD* size_high) = 0;
  virtual BOOL ReadFile(HANDLE file, void* buffer, DWORD to_read, DWORD* read,
                        void* overlapped) = 0;
  virtual BOOL CloseHandle(HANDLE object) = 0;

  // Process heap
  virtual HANDLE GetProcessHeap() = 0;
  virtual void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) = 0;
  virtual BOOL HeapFree(HANDLE heap, DWORD flags, void* memory) = 0;

  // Temporary files
  virtual DWORD GetTempPathA(DWORD buffer_length, LPSTR buffer) = 0;
  virtual UINT GetTempFileNameA(LPCSTR path_name, LPCSTR prefix, UINT unique,
                                LPSTR temp_file_name) = 0;

  // Named mutexes (the run guard's lock)
  virtual HANDLE CreateMutexA(void* security_attributes, BOOL initial_owner, LPCSTR name) = 0;
  virtual DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) = 0;
  virtual BOOL ReleaseMutex(HANDLE mutex) = 0;

  // Print spooler
  virtual BOOL OpenPrinterA(LPCSTR printer_name, HANDLE* printer, void* defaults) = 0;
  virtual BOOL ClosePrinter(HANDLE printer) = 0;
  virtual LONG DocumentPropertiesA(HWND window, HANDLE printer, LPCSTR device_name, DEVMODEA* out,
                                   const DEVMODEA* in, DWORD mode) = 0;

  // GDI printing
  virtual HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init_data) = 0;
  virtual BOOL DeleteDC(HDC dc) = 0;
  virtual int GetDeviceCaps(HDC dc, int index) = 0;
  virtual int StartDocA(HDC dc, const DOCINFOA* doc_info) = 0;
  virtual int StartPage(HDC dc) = 0;
  virtual int EndPage(HDC dc) = 0;
  virtual int EndDoc(HDC dc) = 0;
};

// Forwards every call to another Platform; a test derives from it and overrides the one call
// it wants to fail.
class PlatformWrapper : public Platform {
 public:
  explicit PlatformWrapper(Platform& target) : target_(target) {}
  Platform& target() { return target_; }

  DWORD GetLastError() override { return target_.GetLastError(); }
  void SetLastError(DWORD e) override { target_.SetLastError(e); }
  DWORD GetModuleFileNameA(HMODULE m, LPSTR f, DWORD s) override {
    return target_.GetModuleFileNameA(m, f, s);
  }
  HMODULE LoadLibraryA(LPCSTR f) override { return target_.LoadLibraryA(f); }
  BOOL FreeLibrary(HMODULE m) override { return target_.FreeLibrary(m); }
  HRESULT SHGetFolderPathA(HWND o, int c, HANDLE t, DWORD f, LPSTR p) override {
    return target_.SHGetFolderPathA(o, c, t, f, p);
  }
  LONG RegCreateKeyA(HKEY k, LPCSTR s, HKEY* r) override { return target_.RegCreateKeyA(k, s, r); }
  LONG RegOpenKeyA(HKEY k, LPCSTR s, HKEY* r) override { return target_.RegOpenKeyA(k, s, r); }
  LONG RegSetValueExA(HKEY k, LPCSTR n, DWORD r, DWORD t, const BYTE* d, DWORD s) override {
    return target_.RegSetValueExA(k, n, r, t, d, s);
  }
  LONG RegQueryValueExA(HKEY k, LPCSTR n, DWORD* r, DWORD* t, BYTE* d, DWORD* s) override {
    return target_.RegQueryValueExA(k, n, r, t, d, s);
  }
  LONG RegCloseKey(HKEY k) override { return target_.RegCloseKey(k); }
  HANDLE CreateFileA(LPCSTR f, DWORD a, DWORD s, void* sa, DWORD c, DWORD fl, HANDLE t) override {
    return target_.CreateFileA(f, a, s, sa, c, fl, t);
  }
  DWORD GetFileSize(HANDLE f, DWORD* h) override { return target_.GetFileSize(f, h); }
  BOOL ReadFile(HANDLE f, void* b, DWORD n, DWORD* r, void* o) override {
    return target_.ReadFile(f, b, n, r, o);
  }
  BOOL CloseHandle(HANDLE h) override { return target_.CloseHandle(h); }
  HANDLE GetProcessHeap() override { return target_.GetProcessHeap(); }
  void* HeapAlloc(HANDLE h, DWORD f, SIZE_T n) override { return target_.HeapAlloc(h, f, n); }
  BOOL HeapFree(HANDLE h, DWORD f, void* m) override { return target_.HeapFree(h, f, m); }
  DWORD GetTempPathA(DWORD n, LPSTR b) override { return target_.GetTempPathA(n, b); }
  UINT GetTempFileNameA(LPCSTR p, LPCSTR x, UINT u, LPSTR o) override {
    return target_.GetTempFileNameA(p, x, u, o);
  }
  HANDLE CreateMutexA(void* sa, BOOL o, LPCSTR n) override {
    return target_.CreateMutexA(sa, o, n);
  }
  DWORD WaitForSingleObject(HANDLE h, DWORD ms) override {
    return target_.WaitForSingleObject(h, ms);
  }
  BOOL ReleaseMutex(HANDLE h) override { return target_.ReleaseMutex(h); }
  BOOL OpenPrinterA(LPCSTR n, HANDLE* p, void* d) override { return target_.OpenPrinterA(n, p, d); }
  BOOL ClosePrinter(HANDLE p) override { return target_.ClosePrinter(p); }
  LONG DocumentPropertiesA(HWND w, HANDLE p, LPCSTR n, DEVMODEA* o, const DEVMODEA* i,
                           DWORD m) override {
    return target_.DocumentPropertiesA(w, p, n, o, i, m);
  }
  HDC CreateDCA(LPCSTR d, LPCSTR v, LPCSTR o, const DEVMODEA* i) override {
    return target_.CreateDCA(d, v, o, i);
  }
  BOOL DeleteDC(HDC dc) override { return target_.DeleteDC(dc); }
  int GetDeviceCaps(HDC dc, int i) override { return target_.GetDeviceCaps(dc, i); }
  int StartDocA(HDC dc, const DOCINFOA* d) override { return target_.StartDocA(dc, d); }
  int StartPage(HDC dc) override { return target_.StartPage(dc); }
  int EndPage(HDC dc) override { return target_.EndPage(dc); }
  int EndDoc(HDC dc) override { return target_.EndDoc(dc); }

 private:
  Platform& target_;
};

// The backend compiled into this build (one per process, made on first use).
Platform& DefaultPlatform();

// The Platform every call goes to: the default one unless a test installed another.
Platform& Current();

// Installs `replacement` (or the default when null) for the calls that follow and returns the
// one it replaces. For tests; the program never calls it.
Platform* SetCurrent(Platform* replacement);

// RAII form of SetCurrent for tests.
class ScopedPlatform {
 public:
  explicit ScopedPlatform(Platform& replacement) : previous_(SetCurrent(&replacement)) {}
  ~ScopedPlatform() { SetCurrent(previous_); }
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  Platform* previous_;
};

// ---- The calls, as the core writes them ---------------------------------------------------------
inline DWORD GetLastError() { return Current().GetLastError(); }
inline void SetLastError(DWORD e) { Current().SetLastError(e); }
inline DWORD GetModuleFileNameA(HMODULE m, LPSTR f, DWORD s) {
  return Current().GetModuleFileNameA(m, f, s);
}
inline HMODULE LoadLibraryA(LPCSTR f) { return Current().LoadLibraryA(f); }
inline BOOL FreeLibrary(HMODULE m) { return Current().FreeLibrary(m); }
inline HRESULT SHGetFolderPathA(HWND o, int c, HANDLE t, DWORD f, LPSTR p) {
  return Current().SHGetFolderPathA(o, c, t, f, p);
}
inline LONG RegCreateKeyA(HKEY k, LPCSTR s, HKEY* r) { return Current().RegCreateKeyA(k, s, r); }
inline LONG RegOpenKeyA(HKEY k, LPCSTR s, HKEY* r) { return Current().RegOpenKeyA(k, s, r); }
inline LONG RegSetValueExA(HKEY k, LPCSTR n, DWORD r, DWORD t, const BYTE* d, DWORD s) {
  return Current().RegSetValueExA(k, n, r, t, d, s);
}
inline LONG RegQueryValueExA(HKEY k, LPCSTR n, DWORD* r, DWORD* t, BYTE* d, DWORD* s) {
  return Current().RegQueryValueExA(k, n, r, t, d, s);
}
inline LONG RegCloseKey(HKEY k) { return Current().RegCloseKey(k); }
inline HANDLE CreateFileA(LPCSTR f, DWORD a, DWORD s, void* sa, DWORD c, DWORD fl, HANDLE t) {
  return Current().CreateFileA(f, a, s, sa, c, fl, t);
}
inline DWORD GetFileSize(HANDLE f, DWORD* h) { return Current().GetFileSize(f, h); }
inline BOOL ReadFile(HANDLE f, void* b, DWORD n, DWORD* r, void* o) {
  return Current().ReadFile(f, b, n, r, o);
}
inline BOOL CloseHandle(HANDLE h) { return Current().CloseHandle(h); }
inline HANDLE GetProcessHeap() { return Current().GetProcessHeap(); }
inline void* HeapAlloc(HANDLE h, DWORD f, SIZE_T n) { return Current().HeapAlloc(h, f, n); }
inline BOOL HeapFree(HANDLE h, DWORD f, void* m) { return Current().HeapFree(h, f, m); }
inline DWORD GetTempPathA(DWORD n, LPSTR b) { return Current().GetTempPathA(n, b); }
inline UINT GetTempFileNameA(LPCSTR p, LPCSTR x, UINT u, LPSTR o) {
  return Current().GetTempFileNameA(p, x, u, o);
}
inline HANDLE CreateMutexA(void* sa, BOOL o, LPCSTR n) { return Current().CreateMutexA(sa, o, n); }
inline DWORD WaitForSingleObject(HANDLE h, DWORD ms) {
  return Current().WaitForSingleObject(h, ms);
}
inline BOOL ReleaseMutex(HANDLE h) { return Current().ReleaseMutex(h); }
inline BOOL OpenPrinterA(LPCSTR n, HANDLE* p, void* d) { return Current().OpenPrinterA(n, p, d); }
inline BOOL ClosePrinter(HANDLE p) { return Current().ClosePrinter(p); }
inline LONG DocumentPropertiesA(HWND w, HANDLE p, LPCSTR n, DEVMODEA* o, const DEVMODEA* i,
                                DWORD m) {
  return Current().DocumentPropertiesA(w, p, n, o, i, m);
}
inline HDC CreateDCA(LPCSTR d, LPCSTR v, LPCSTR o, const DEVMODEA* i) {
  return Current().CreateDCA(d, v, o, i);
}
inline BOOL DeleteDC(HDC dc) { return Current().DeleteDC(dc); }
inline int GetDeviceCaps(HDC dc, int i) { return Current().GetDeviceCaps(dc, i); }
inline int StartDocA(HDC dc, const DOCINFOA* d) { return Current().StartDocA(dc, d); }
inline int StartPage(HDC dc) { return Current().StartPage(dc); }
inline int EndPage(HDC dc) { return Current().EndPage(dc); }
inline int EndDoc(HDC dc) { return Current().EndDoc(dc); }

}  // namespace plat

// The program's entry, called by the backend's process entry (WinMain on Windows; main on
// Linux, which forms the command-line tail from argv[1..] joined by single blanks). Returns the
// process exit code.
int MakeCoverMain(plat::HINSTANCE instance, plat::HINSTANCE previous, char* command_tail, int show);

#endif  // MAKECOVER_PLATFORM_PLATFORM_H_
