// The program's own module and loaded resource libraries: GetModuleFileNameA, LoadLibraryA,
// FreeLibrary.
//
// A loaded library is not mapped or run: its file is read whole and checked to be a PE image,
// and the bytes stay with the module handle so its resources can be read later. Each
// LoadLibraryA gives a handle of its own (no reference counting by file).
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_MODULE_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_MODULE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/base/kernel_object.h"
#include "platform/posix/kernel32/pe_image.h"

namespace plat::posix {

// The instance handle the process entry hands to the program; it stands for the program's own
// file.
HINSTANCE ProgramInstance();

// A loaded library: its host path, its bytes and the parsed image (a view of those bytes).
class ModuleObject : public KernelObject {
 public:
  ModuleObject(std::string host_path, std::vector<std::uint8_t> bytes);
  ModuleObject(const ModuleObject&) = delete;
  ModuleObject& operator=(const ModuleObject&) = delete;

  const std::string& host_path() const { return host_path_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // Set when the bytes are a PE image; LoadLibraryA hands out only modules that have one.
  const std::optional<PeImage>& image() const { return image_; }

 private:
  std::string host_path_;
  std::vector<std::uint8_t> bytes_;
  std::optional<PeImage> image_;
};

// The library behind `module`, or null (also for null and ProgramInstance()).
const ModuleObject* FindModule(HMODULE module);

// An installed program's files beside it: a Windows program keeps its data files (the layout
// template, the label libraries) in its own folder; installed on Linux the program lies in
// <prefix>/bin and its data in <prefix>/share/makecover, the program's data folder.
std::optional<std::string> ProgramDataFolder();

// For a path in the program's folder that names no file there: the same name in the program's
// data folder when a file of that name lies there (names compared as every path lookup does),
// else nullopt. The file beside the program always comes first.
std::optional<std::string> ProgramDataStandIn(std::string_view path);

// The host folders a bare library name is searched in, in order: the program's folder, the
// program's data folder, the current folder, then each entry of PATH (an empty entry meaning the
// current folder).
std::vector<std::string> LibrarySearchFolders();

// null or ProgramInstance(): the program's file (/proc/self/exe); a loaded library: its host
// path. Win32 rules: returns the length copied without the NUL; when `size` is too small,
// copies size - 1 characters and a NUL, returns `size` and sets ERROR_INSUFFICIENT_BUFFER.
// A foreign handle gives 0 and ERROR_MOD_NOT_FOUND.
DWORD GetModuleFileNameA(HMODULE module, LPSTR filename, DWORD size);

// A name with a separator is a path (mapped like every path); a bare name is searched in
// LibrarySearchFolders(), each folder matching the name without regard to case, and the first
// file found is taken. A name without an extension gets ".dll" (a trailing '.' means "no
// extension" and is dropped). Missing: ERROR_MOD_NOT_FOUND; not a PE image:
// ERROR_BAD_EXE_FORMAT; a folder or an unreadable file: ERROR_ACCESS_DENIED.
HMODULE LoadLibraryA(LPCSTR file_name);

// Frees a module from LoadLibraryA; FALSE with ERROR_INVALID_HANDLE for anything else (null
// included).
BOOL FreeLibrary(HMODULE module);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_MODULE_H_
