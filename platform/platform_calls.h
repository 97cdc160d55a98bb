// The one list of the calls the core makes through the seam. Each entry is
//   X(return type, Name, (parameters with their names), (the parameters' names), failure)
// and keeps the Win32 meaning of the call it is named after; pointer arguments that Win32
// declares non-const but never writes are const here. From this list platform.h makes the
// Platform interface, the forwarding PlatformWrapper and the free functions the core calls, and
// each backend makes its table: the Windows backend passes each entry to the Win32 function of
// the same name, the posix backend to plat::posix::Name. A call that a backend cannot map does
// not build. Adding a call is one line here plus its posix implementation.
//
// `failure` is what the call returns when it fails, as Win32 documents it for that call: an
// expression of the return type that may name the parameters (LocalFree fails by handing its
// memory back), `void()` for a call that returns nothing. The posix backend returns it when its
// emulation of a call meets an exception. Where Win32 documents no failure value, the entry holds
// the result that keeps the caller on the safe side: lstrcmpA fails as "not equal" (1),
// RtlUpcaseUnicodeChar leaves the character as it is, GetPrivateProfileIntA gives the default it
// was handed, GetDeviceCaps 0, GetCurrentProcess no handle (the calls made on it fail) and
// GetLastError the error that the failure set.
//
// Included by platform.h only, after the types the entries use.
#ifndef MAKECOVER_PLATFORM_PLATFORM_CALLS_H_
#define MAKECOVER_PLATFORM_PLATFORM_CALLS_H_

// clang-format off
#define MC_PLATFORM_CALLS(X)                                                                     \
  /* Errors */                                                                                   \
  X(DWORD, GetLastError, (), (), ERROR_NOT_ENOUGH_MEMORY)                                        \
  X(void, SetLastError, (DWORD error), (error), void())                                          \
  X(void, OutputDebugStringA, (LPCSTR text), (text), void())                                     \
  /* Modules and resources */                                                                    \
  X(DWORD, GetModuleFileNameA, (HMODULE module, LPSTR filename, DWORD size),                     \
    (module, filename, size), 0)                                                                 \
  X(HMODULE, LoadLibraryA, (LPCSTR file_name), (file_name), nullptr)                             \
  X(BOOL, FreeLibrary, (HMODULE module), (module), FALSE)                                        \
  /* Shell folders */                                                                            \
  X(HRESULT, SHGetFolderPathA, (HWND owner, int csidl, HANDLE token, DWORD flags, LPSTR path),   \
    (owner, csidl, token, flags, path), E_FAIL)                                                  \
  /* Registry (HKEY_CURRENT_USER and keys opened below it) */                                    \
  X(LONG, RegCreateKeyA, (HKEY key, LPCSTR sub_key, HKEY* result), (key, sub_key, result),       \
    ERROR_NOT_ENOUGH_MEMORY)                                                                     \
  X(LONG, RegOpenKeyA, (HKEY key, LPCSTR sub_key, HKEY* result), (key, sub_key, result),         \
    ERROR_NOT_ENOUGH_MEMORY)                                                                     \
  X(LONG, RegSetValueExA,                                                                        \
    (HKEY key, LPCSTR value_name, DWORD reserved, DWORD type, const BYTE* data, DWORD size),     \
    (key, value_name, reserved, type, data, size), ERROR_NOT_ENOUGH_MEMORY)                      \
  X(LONG, RegQueryValueExA,                                                                      \
    (HKEY key, LPCSTR value_name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size),        \
    (key, value_name, reserved, type, data, size), ERROR_NOT_ENOUGH_MEMORY)                      \
  X(LONG, RegCloseKey, (HKEY key), (key), ERROR_NOT_ENOUGH_MEMORY)                               \
  /* Files */                                                                                    \
  X(HANDLE, CreateFileA,                                                                         \
    (LPCSTR file_name, DWORD desired_access, DWORD share_mode, void* security_attributes,        \
     DWORD creation_disposition, DWORD flags_and_attributes, HANDLE template_file),              \
    (file_name, desired_access, share_mode, security_attributes, creation_disposition,           \
     flags_and_attributes, template_file), INVALID_HANDLE_VALUE)                                 \
  X(DWORD, GetFileSize, (HANDLE file, DWORD* size_high), (file, size_high), INVALID_FILE_SIZE)   \
  X(BOOL, ReadFile, (HANDLE file, void* buffer, DWORD to_read, DWORD* read, void* overlapped),   \
    (file, buffer, to_read, read, overlapped), FALSE)                                            \
  X(DWORD, SetFilePointer, (HANDLE file, LONG distance, LONG* distance_high, DWORD method),      \
    (file, distance, distance_high, method), INVALID_SET_FILE_POINTER)                           \
  X(BOOL, CloseHandle, (HANDLE object), (object), FALSE)                                         \
  /* Process heap */                                                                             \
  X(HANDLE, GetProcessHeap, (), (), nullptr)                                                     \
  X(void*, HeapAlloc, (HANDLE heap, DWORD flags, SIZE_T bytes), (heap, flags, bytes), nullptr)   \
  X(BOOL, HeapFree, (HANDLE heap, DWORD flags, void* memory), (heap, flags, memory), FALSE)      \
  /* The C runtime's allocator (the program's other source of buffers) */                        \
  X(void*, malloc, (SIZE_T bytes), (bytes), nullptr)                                             \
  X(void, free, (void* block), (block), void())                                                  \
  /* Temporary files */                                                                          \
  X(DWORD, GetTempPathA, (DWORD buffer_length, LPSTR buffer), (buffer_length, buffer), 0)        \
  X(UINT, GetTempFileNameA, (LPCSTR path_name, LPCSTR prefix, UINT unique, LPSTR temp_file_name),\
    (path_name, prefix, unique, temp_file_name), 0)                                              \
  /* Named mutexes (the run guard's lock) */                                                     \
  X(HANDLE, CreateMutexA, (void* security_attributes, BOOL initial_owner, LPCSTR name),          \
    (security_attributes, initial_owner, name), nullptr)                                         \
  X(DWORD, WaitForSingleObject, (HANDLE object, DWORD milliseconds), (object, milliseconds),     \
    WAIT_FAILED)                                                                                 \
  X(BOOL, ReleaseMutex, (HANDLE mutex), (mutex), FALSE)                                          \
  /* Security descriptors (the run guard's lock is the user's alone) */                          \
  X(BOOL, ConvertStringSecurityDescriptorToSecurityDescriptorA,                                  \
    (LPCSTR string_descriptor, DWORD revision, void** descriptor, DWORD* size),                  \
    (string_descriptor, revision, descriptor, size), FALSE)                                      \
  X(DWORD, GetSecurityInfo,                                                                      \
    (HANDLE handle, int object_type, DWORD information, void** owner, void** group,              \
     void** dacl, void** sacl, void** descriptor),                                               \
    (handle, object_type, information, owner, group, dacl, sacl, descriptor),                    \
    ERROR_NOT_ENOUGH_MEMORY)                                                                     \
  X(BOOL, ConvertSecurityDescriptorToStringSecurityDescriptorA,                                  \
    (void* descriptor, DWORD revision, DWORD information, LPSTR* string_descriptor,              \
     DWORD* length),                                                                             \
    (descriptor, revision, information, string_descriptor, length), FALSE)                       \
  /* The process's user (the run guard's lock is one per user) */                                \
  X(HANDLE, GetCurrentProcess, (), (), nullptr)                                                  \
  X(BOOL, OpenProcessToken, (HANDLE process, DWORD desired_access, HANDLE* token),               \
    (process, desired_access, token), FALSE)                                                     \
  X(BOOL, GetTokenInformation,                                                                   \
    (HANDLE token, int information_class, void* information, DWORD length, DWORD* return_length),\
    (token, information_class, information, length, return_length), FALSE)                       \
  X(BOOL, ConvertSidToStringSidA, (void* sid, LPSTR* string_sid), (sid, string_sid), FALSE)      \
  X(void*, LocalFree, (void* memory), (memory), memory)                                          \
  /* Text in the system code page as UTF-16, and its case as the registry folds names */         \
  X(int, MultiByteToWideChar,                                                                    \
    (UINT code_page, DWORD flags, LPCSTR multi_byte, int multi_byte_length, WCHAR* wide,         \
     int wide_length),                                                                           \
    (code_page, flags, multi_byte, multi_byte_length, wide, wide_length), 0)                     \
  X(WCHAR, RtlUpcaseUnicodeChar, (WCHAR c), (c), c)                                              \
  /* Print spooler */                                                                            \
  X(BOOL, OpenPrinterA, (LPCSTR printer_name, HANDLE* printer, void* defaults),                  \
    (printer_name, printer, defaults), FALSE)                                                    \
  X(BOOL, ClosePrinter, (HANDLE printer), (printer), FALSE)                                      \
  X(LONG, DocumentPropertiesA,                                                                   \
    (HWND window, HANDLE printer, LPCSTR device_name, DEVMODEA* output, const DEVMODEA* input,   \
     DWORD mode),                                                                                \
    (window, printer, device_name, output, input, mode), -1)                                     \
  /* GDI printing */                                                                             \
  X(HDC, CreateDCA, (LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init_data),    \
    (driver, device, output, init_data), nullptr)                                                \
  X(BOOL, DeleteDC, (HDC dc), (dc), FALSE)                                                       \
  X(int, GetDeviceCaps, (HDC dc, int index), (dc, index), 0)                                     \
  X(int, StartDocA, (HDC dc, const DOCINFOA* doc_info), (dc, doc_info), SP_ERROR)                \
  X(int, StartPage, (HDC dc), (dc), SP_ERROR)                                                    \
  X(int, EndPage, (HDC dc), (dc), SP_ERROR)                                                      \
  X(int, EndDoc, (HDC dc), (dc), SP_ERROR)                                                       \
  /* GDI objects */                                                                              \
  X(HFONT, CreateFontIndirectA, (const LOGFONTA* logfont), (logfont), nullptr)                   \
  X(HPEN, CreatePen, (int style, int width, COLORREF color), (style, width, color), nullptr)     \
  X(HGDIOBJ, GetStockObject, (int index), (index), nullptr)                                      \
  X(HGDIOBJ, SelectObject, (HDC dc, HGDIOBJ object), (dc, object), nullptr)                      \
  X(BOOL, DeleteObject, (HGDIOBJ object), (object), FALSE)                                       \
  X(int, GetObjectA, (HANDLE object, int size, void* buffer), (object, size, buffer), 0)         \
  X(HDC, CreateCompatibleDC, (HDC dc), (dc), nullptr)                                            \
  /* GDI text */                                                                                 \
  X(int, SetBkMode, (HDC dc, int mode), (dc, mode), 0)                                           \
  X(COLORREF, SetTextColor, (HDC dc, COLORREF color), (dc, color), CLR_INVALID)                  \
  X(UINT, SetTextAlign, (HDC dc, UINT align), (dc, align), GDI_ERROR)                            \
  X(UINT, GetTextAlign, (HDC dc), (dc), GDI_ERROR)                                               \
  X(BOOL, GetTextExtentPoint32A, (HDC dc, LPCSTR text, int length, SIZE* size),                  \
    (dc, text, length, size), FALSE)                                                             \
  X(BOOL, TextOutA, (HDC dc, int x, int y, LPCSTR text, int length), (dc, x, y, text, length),   \
    FALSE)                                                                                       \
  /* GDI drawing */                                                                              \
  X(BOOL, MoveToEx, (HDC dc, int x, int y, POINT* previous), (dc, x, y, previous), FALSE)        \
  X(BOOL, LineTo, (HDC dc, int x, int y), (dc, x, y), FALSE)                                     \
  X(BOOL, Rectangle, (HDC dc, int left, int top, int right, int bottom),                         \
    (dc, left, top, right, bottom), FALSE)                                                       \
  X(BOOL, StretchBlt,                                                                            \
    (HDC dest, int dest_x, int dest_y, int dest_width, int dest_height, HDC source,              \
     int source_x, int source_y, int source_width, int source_height, DWORD rop),                \
    (dest, dest_x, dest_y, dest_width, dest_height, source, source_x, source_y, source_width,    \
     source_height, rop), FALSE)                                                                 \
  /* Images (user32) */                                                                          \
  X(HANDLE, LoadImageA,                                                                          \
    (HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags),             \
    (instance, name, type, width, height, flags), nullptr)                                       \
  /* String resources (user32) */                                                                \
  X(int, LoadStringA, (HINSTANCE instance, UINT id, LPSTR buffer, int size),                     \
    (instance, id, buffer, size), 0)                                                             \
  /* Local time and its national-language formats */                                             \
  X(void, GetLocalTime, (SYSTEMTIME* time), (time), void())                                      \
  X(int, GetDateFormatA,                                                                         \
    (LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR format, LPSTR buffer, int size),   \
    (locale, flags, date, format, buffer, size), 0)                                              \
  X(int, GetTimeFormatA,                                                                         \
    (LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR buffer, int size),   \
    (locale, flags, time, format, buffer, size), 0)                                              \
  /* Private profiles and strings */                                                             \
  X(DWORD, GetPrivateProfileStringA,                                                             \
    (LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, DWORD size,                 \
     LPCSTR file_name),                                                                          \
    (section, key, default_value, buffer, size, file_name), 0)                                   \
  X(UINT, GetPrivateProfileIntA, (LPCSTR section, LPCSTR key, int default_value,                 \
    LPCSTR file_name), (section, key, default_value, file_name),                                 \
    static_cast<UINT>(default_value))                                                            \
  X(int, lstrcmpA, (LPCSTR first, LPCSTR second), (first, second), 1)
// clang-format on

#endif  // MAKECOVER_PLATFORM_PLATFORM_CALLS_H_
