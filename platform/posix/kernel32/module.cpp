#include "platform/posix/kernel32/module.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/posix/base/bounded_file.h"
#include "platform/posix/base/host_path.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/base/unique_fd.h"

namespace plat::posix {
namespace {

// Resource libraries are small; a larger file is not read into memory.
constexpr std::size_t kMaxLibraryBytes = 64u << 20;

const char kProgramInstance = 0;

std::optional<std::string> ProgramPath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The program's folder, "/" for a program at the root.
std::optional<std::string> ProgramFolder() {
  const auto program = ProgramPath();
  if (!program) return std::nullopt;
  const std::size_t slash = program->find_last_of('/');
  if (slash == std::string::npos) return std::nullopt;
  return slash == 0 ? "/" : program->substr(0, slash);
}

std::string CurrentFolder() {
  std::string folder(256, '\0');
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    folder.resize(folder.size() * 2);
  }
  folder.resize(std::strlen(folder.c_str()));
  return folder;
}

// Reads a whole regular file; the Win32 error on failure.
DWORD ReadLibraryFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
  const FileRead read = ReadBoundedFile(path, kMaxLibraryBytes);
  switch (read.fault) {
    case ReadFault::kNone:
      bytes->assign(read.bytes.begin(), read.bytes.end());
      return ERROR_SUCCESS;
    case ReadFault::kMissing:
      return ERROR_MOD_NOT_FOUND;
    case ReadFault::kNotRegular:
      return ERROR_ACCESS_DENIED;
    case ReadFault::kTooLarge:
      return ERROR_BAD_EXE_FORMAT;
    case ReadFault::kFailed:
      break;
  }
  return ErrorFromErrno(read.error_number);
}

std::optional<std::string> LocateLibrary(const std::string& name) {
  if (name.find_first_of("\\/") != std::string::npos) {
    const HostPath host = MapHostPath(name, PathUse::kExisting);
    if (!host.ok()) return std::nullopt;
    return host.path;
  }
  for (const std::string& folder : LibrarySearchFolders()) {
    if (const auto found = FindInFolder(folder, name)) {
      return folder.back() == '/' ? folder + *found : folder + "/" + *found;
    }
  }
  return std::nullopt;
}

}  // namespace

HINSTANCE ProgramInstance() {
  return reinterpret_cast<HINSTANCE>(const_cast<char*>(&kProgramInstance));
}

ModuleObject::ModuleObject(std::string host_path, std::vector<std::uint8_t> bytes)
    : host_path_(std::move(host_path)), bytes_(std::move(bytes)), image_(PeImage::Parse(bytes_)) {}

const ModuleObject* FindModule(HMODULE module) { return ObjectAs<ModuleObject>(module); }

std::optional<std::string> ProgramDataFolder() {
  const auto folder = ProgramFolder();
  if (!folder) return std::nullopt;
  const std::size_t slash = folder->find_last_of('/');
  if (slash == std::string::npos) return std::nullopt;
  return folder->substr(0, slash) + "/share/makecover";
}

std::optional<std::string> ProgramDataStandIn(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string_view::npos) return std::nullopt;
  const std::string_view name = path.substr(separator + 1);
  const HostPath folder = MapHostPath(path.substr(0, separator + 1), PathUse::kExisting);
  const auto program = ProgramFolder();
  const auto data = ProgramDataFolder();
  if (!folder.ok() || !program || !data || name.empty()) return std::nullopt;
  std::string mapped = folder.path;
  while (mapped.size() > 1 && mapped.back() == '/') mapped.pop_back();
  if (mapped != *program || MapHostPath(path, PathUse::kExisting).ok()) return std::nullopt;
  const auto found = FindInFolder(*data, name);
  if (!found) return std::nullopt;
  return *data + "/" + *found;
}

std::vector<std::string> LibrarySearchFolders() {
  std::vector<std::string> folders;
  if (const auto program = ProgramFolder()) folders.push_back(*program);
  if (const auto data = ProgramDataFolder()) folders.push_back(*data);
  folders.push_back(CurrentFolder());
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest = path;
    for (;;) {
      const std::size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      folders.emplace_back(entry.empty() ? std::string_view(".") : entry);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return folders;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR filename, DWORD size) {
  std::string path;
  if (module == nullptr || module == ProgramInstance()) {
    const auto program = ProgramPath();
    if (!program) {
      SetError(ErrorFromErrno(errno));
      return 0;
    }
    path = *program;
  } else if (const ModuleObject* object = FindModule(module)) {
    path = object->host_path();
  } else {
    SetError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (filename == nullptr || size == 0) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() >= size) {
    std::memcpy(filename, path.data(), size - 1);
    filename[size - 1] = '\0';
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(filename, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

HMODULE LoadLibraryA(LPCSTR file_name) {
  if (file_name == nullptr || *file_name == '\0') {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string name = file_name;
  const std::size_t last_separator = name.find_last_of("\\/");
  const std::size_t base = last_separator == std::string::npos ? 0 : last_separator + 1;
  if (name.back() == '.') {
    name.pop_back();
  } else if (name.find('.', base) == std::string::npos) {
    name += ".dll";
  }
  const std::optional<std::string> host = LocateLibrary(name);
  if (!host) {
    SetError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  if (const DWORD error = ReadLibraryFile(*host, &bytes); error != ERROR_SUCCESS) {
    SetError(error);
    return nullptr;
  }
  auto module = std::make_unique<ModuleObject>(*host, std::move(bytes));
  if (!module->image()) {
    SetError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  return reinterpret_cast<HMODULE>(AddObject(std::move(module)));
}

BOOL FreeLibrary(HMODULE module) {
  if (FindModule(module) == nullptr || !CloseObject(module)) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // namespace plat::posix
