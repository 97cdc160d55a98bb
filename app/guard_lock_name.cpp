#include "app/guard_lock_name.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "base/fnv1a.h"
#include "base/utf8.h"
#include "platform/platform.h"
#include "store/unique_handle.h"

namespace mc {
namespace {

// The path as UTF-16 in the system code page; nullopt when it is no text there.
std::optional<std::u16string> WidePath(const char* key_path) {
  if (*key_path == '\0') return std::u16string();
  const int units =
      plat::MultiByteToWideChar(plat::CP_ACP, plat::MB_ERR_INVALID_CHARS, key_path, -1, nullptr, 0);
  if (units <= 0) return std::nullopt;
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  if (plat::MultiByteToWideChar(plat::CP_ACP, plat::MB_ERR_INVALID_CHARS, key_path, -1, wide.data(),
                                units) != units) {
    return std::nullopt;
  }
  wide.pop_back();  // the NUL
  return wide;
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string FoldWide(std::u16string_view path) {
  std::string out;
  bool any_name = false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == u'\\') continue;
    if (any_name && path[i - 1] == u'\\') out += '\\';
    any_name = true;
    if (IsHighSurrogate(path[i]) && i + 1 < path.size() && IsLowSurrogate(path[i + 1])) {
      // Case folding leaves a unit pair as it is, as the registry does.
      base::AppendUtf8(0x10000 + ((char32_t{path[i]} - 0xD800) << 10) + (path[i + 1] - 0xDC00),
                       out);
      ++i;
      continue;
    }
    base::AppendUtf8(plat::RtlUpcaseUnicodeChar(path[i]), out);
  }
  return out;
}

std::string FoldBytes(std::string_view path) {
  std::string out;
  bool any_name = false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '\\') continue;
    if (any_name && path[i - 1] == '\\') out += '\\';
    any_name = true;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += c;
  }
  return out;
}

// A process token, closed on every way out.
struct TokenCloser {
  static bool Valid(plat::HANDLE token) { return token != nullptr; }
  static void Close(plat::HANDLE token) { plat::CloseHandle(token); }
};
using TokenHandle = UniqueHandle<plat::HANDLE, TokenCloser>;

// The "S-1-..." identifier of the process's user; empty when it cannot be had.
std::string UserSid() {
  plat::HANDLE opened = nullptr;
  const bool open =
      plat::OpenProcessToken(plat::GetCurrentProcess(), plat::TOKEN_QUERY, &opened) != 0;
  const TokenHandle token(opened);
  if (!open) return {};
  plat::DWORD needed = 0;
  plat::GetTokenInformation(token.get(), plat::TokenUser, nullptr, 0, &needed);
  if (needed < sizeof(plat::TOKEN_USER)) return {};
  std::vector<plat::TOKEN_USER> buffer(needed / sizeof(plat::TOKEN_USER) + 1);
  if (!plat::GetTokenInformation(token.get(), plat::TokenUser, buffer.data(),
                                 static_cast<plat::DWORD>(buffer.size() * sizeof(plat::TOKEN_USER)),
                                 &needed)) {
    return {};
  }
  char* text = nullptr;
  if (!plat::ConvertSidToStringSidA(buffer[0].User.Sid, &text) || text == nullptr) return {};
  std::string sid(text);
  plat::LocalFree(text);
  return sid;
}

}  // namespace

std::string FoldedKeyPath(const char* key_path) {
  const std::optional<std::u16string> wide = WidePath(key_path);
  return wide ? FoldWide(*wide) : FoldBytes(key_path);
}

namespace {

std::string LockNameFor(const char* key_path, const std::string& sid) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(base::Fnv1a64(FoldedKeyPath(key_path))));
  if (sid.empty()) return std::string("Local\\makecover-guard-") + hex;
  return "Global\\makecover-guard-" + sid + "-" + hex;
}

// Memory that LocalFree gives back, freed on every way out.
struct LocalCloser {
  static bool Valid(void* memory) { return memory != nullptr; }
  static void Close(void* memory) { plat::LocalFree(memory); }
};
using LocalMemory = UniqueHandle<void*, LocalCloser>;

// Whether an SDDL text is the user's alone: owner `sid`, a DACL with at least one entry and
// every entry's trustee `sid` ("D:NO_ACCESS_CONTROL", a null DACL, has none).
bool IsTheUsersAlone(std::string_view sddl, const std::string& sid) {
  const std::string owner = "O:" + sid;
  if (!sddl.starts_with(owner) || sddl.size() == owner.size() ||
      (sddl[owner.size()] != 'G' && sddl[owner.size()] != 'D')) {
    return false;
  }
  const std::size_t dacl = sddl.find("D:");
  if (dacl == std::string_view::npos) return false;
  std::string_view rest = sddl.substr(dacl + 2);
  const std::size_t sacl = rest.find("S:");
  if (sacl != std::string_view::npos) rest = rest.substr(0, sacl);
  std::size_t entries = 0;
  for (std::size_t open = rest.find('('); open != std::string_view::npos;
       open = rest.find('(', open + 1)) {
    const std::size_t close = rest.find(')', open);
    if (close == std::string_view::npos) return false;
    const std::string_view entry = rest.substr(open + 1, close - open - 1);
    const std::size_t trustee = entry.rfind(';');
    if (trustee == std::string_view::npos || entry.substr(trustee + 1) != sid) return false;
    ++entries;
  }
  return entries > 0;
}

// Whether the kernel object `handle` is the user's alone.
bool HoldsOnlyTheUser(plat::HANDLE handle, const std::string& sid) {
  constexpr plat::DWORD kParts = plat::OWNER_SECURITY_INFORMATION | plat::DACL_SECURITY_INFORMATION;
  void* raw = nullptr;
  if (plat::GetSecurityInfo(handle, plat::SE_KERNEL_OBJECT, kParts, nullptr, nullptr, nullptr,
                            nullptr, &raw) != static_cast<plat::DWORD>(plat::ERROR_SUCCESS)) {
    return false;
  }
  const LocalMemory descriptor(raw);
  char* text = nullptr;
  if (!plat::ConvertSecurityDescriptorToStringSecurityDescriptorA(
          descriptor.get(), plat::SDDL_REVISION_1, kParts, &text, nullptr)) {
    return false;
  }
  const LocalMemory text_memory(text);
  return text != nullptr && IsTheUsersAlone(text, sid);
}

}  // namespace

std::string GuardLockName(const char* key_path) { return LockNameFor(key_path, UserSid()); }

plat::HANDLE CreateGuardLock(const char* key_path) {
  const std::string sid = UserSid();
  const std::string name = LockNameFor(key_path, sid);
  if (sid.empty()) return plat::CreateMutexA(nullptr, plat::FALSE, name.c_str());
  void* raw = nullptr;
  const std::string sddl = "O:" + sid + "D:P(A;;GA;;;" + sid + ")";
  if (!plat::ConvertStringSecurityDescriptorToSecurityDescriptorA(
          sddl.c_str(), plat::SDDL_REVISION_1, &raw, nullptr)) {
    return nullptr;
  }
  const LocalMemory descriptor(raw);
  plat::SECURITY_ATTRIBUTES attributes{sizeof(plat::SECURITY_ATTRIBUTES), descriptor.get(),
                                       plat::FALSE};
  plat::HANDLE lock = plat::CreateMutexA(&attributes, plat::FALSE, name.c_str());
  // A lock another made first: its DACL may keep this user out (no handle), or let this user in
  // and still not be the user's alone.
  if (lock == nullptr) return nullptr;
  if (plat::GetLastError() == static_cast<plat::DWORD>(plat::ERROR_ALREADY_EXISTS) &&
      !HoldsOnlyTheUser(lock, sid)) {
    plat::CloseHandle(lock);
    return nullptr;
  }
  return lock;
}

}  // namespace mc
