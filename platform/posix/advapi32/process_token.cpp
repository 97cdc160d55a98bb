#include "platform/posix/advapi32/process_token.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/posix/base/kernel_object.h"
#include "platform/posix/base/last_error.h"

namespace plat::posix {
namespace {

constexpr std::uint8_t kSidRevision = 1;
constexpr std::uint8_t kUnixUserAuthority = 22;
constexpr std::uint32_t kUnixUserKind = 1;
constexpr std::size_t kSidHeader = 8;  // revision, count, 6-byte authority (big-endian)
constexpr std::size_t kMaxSubAuthorities = 15;

HANDLE CurrentProcessHandle() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

class TokenObject : public KernelObject {
 public:
  explicit TokenObject(std::uint32_t uid) : uid_(uid) {}
  std::uint32_t uid() const { return uid_; }

 private:
  std::uint32_t uid_;
};

// The binary identifier S-1-22-1-<uid>: sub-authorities are little-endian as Windows keeps them.
void WriteUserSid(std::uint32_t uid, std::uint8_t* sid) {
  std::memset(sid, 0, kSidHeader);
  sid[0] = kSidRevision;
  sid[1] = 2;
  sid[7] = kUnixUserAuthority;
  const std::uint32_t sub[2] = {kUnixUserKind, uid};
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t b = 0; b < 4; ++b) {
      sid[kSidHeader + 4 * i + b] = static_cast<std::uint8_t>(sub[i] >> (8 * b));
    }
  }
}

constexpr std::size_t kUserSidSize = kSidHeader + 2 * 4;
// The identifier follows the TOKEN_USER, at an offset that keeps its 4-byte fields aligned.
constexpr std::size_t kSidOffset = (sizeof(TOKEN_USER) + 7) / 8 * 8;

}  // namespace

HANDLE GetCurrentProcess() { return CurrentProcessHandle(); }

BOOL OpenProcessToken(HANDLE process, DWORD /*desired_access*/, HANDLE* token) {
  if (process != CurrentProcessHandle() || token == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *token = AddObject(std::make_unique<TokenObject>(static_cast<std::uint32_t>(::getuid())));
  SetError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetTokenInformation(HANDLE token, int information_class, void* information, DWORD length,
                         DWORD* return_length) {
  const TokenObject* object = ObjectAs<TokenObject>(token);
  if (object == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (information_class != TokenUser || return_length == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::size_t needed = kSidOffset + kUserSidSize;
  *return_length = static_cast<DWORD>(needed);
  if (information == nullptr || length < needed) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* bytes = static_cast<std::uint8_t*>(information);
  WriteUserSid(object->uid(), bytes + kSidOffset);
  TOKEN_USER user{};
  user.User.Sid = bytes + kSidOffset;
  user.User.Attributes = 0;
  std::memcpy(bytes, &user, sizeof user);
  SetError(ERROR_SUCCESS);
  return TRUE;
}

BOOL ConvertSidToStringSidA(void* sid, LPSTR* string_sid) {
  const auto* bytes = static_cast<const std::uint8_t*>(sid);
  if (bytes == nullptr || string_sid == nullptr || bytes[0] != kSidRevision ||
      bytes[1] > kMaxSubAuthorities) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::uint64_t authority = 0;
  for (std::size_t i = 2; i < kSidHeader; ++i) authority = (authority << 8) | bytes[i];
  // Appended piece by piece: GCC 12 warns falsely of overlapping copies in "-" + std::string.
  std::string text = "S-1-";
  text += std::to_string(authority);
  for (std::size_t i = 0; i < bytes[1]; ++i) {
    std::uint32_t sub = 0;
    for (std::size_t b = 4; b-- > 0;) sub = (sub << 8) | bytes[kSidHeader + 4 * i + b];
    text += '-';
    text += std::to_string(sub);
  }
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  std::memcpy(copy, text.c_str(), text.size() + 1);
  *string_sid = copy;
  SetError(ERROR_SUCCESS);
  return TRUE;
}

void* LocalFree(void* memory) {
  std::free(memory);
  return nullptr;
}

namespace {

// `text` in memory that LocalFree gives back; null when there is none.
char* LocalCopy(std::string_view text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

// "S-1-22-1-<uid>" of the process's user.
std::string UserSidText() {
  std::uint8_t sid[kUserSidSize];
  WriteUserSid(static_cast<std::uint32_t>(::getuid()), sid);
  char* text = nullptr;
  if (!ConvertSidToStringSidA(sid, &text)) return {};
  std::string out(text);
  LocalFree(text);
  return out;
}

}  // namespace

BOOL ConvertStringSecurityDescriptorToSecurityDescriptorA(LPCSTR string_descriptor, DWORD revision,
                                                          void** descriptor, DWORD* size) {
  if (string_descriptor == nullptr || descriptor == nullptr || revision != SDDL_REVISION_1) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  char* copy = LocalCopy(string_descriptor);
  if (copy == nullptr) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  *descriptor = copy;
  if (size != nullptr) *size = static_cast<DWORD>(std::strlen(copy) + 1);
  SetError(ERROR_SUCCESS);
  return TRUE;
}

DWORD GetSecurityInfo(HANDLE handle, int object_type, DWORD /*information*/, void** owner,
                      void** group, void** dacl, void** sacl, void** descriptor) {
  if (object_type != SE_KERNEL_OBJECT || descriptor == nullptr) {
    return static_cast<DWORD>(ERROR_INVALID_PARAMETER);
  }
  if (ObjectAs<KernelObject>(handle) == nullptr) return static_cast<DWORD>(ERROR_INVALID_HANDLE);
  for (void** unset : {owner, group, dacl, sacl}) {
    if (unset != nullptr) *unset = nullptr;
  }
  const std::string sid = UserSidText();
  char* text = sid.empty() ? nullptr : LocalCopy("O:" + sid + "D:P(A;;GA;;;" + sid + ")");
  if (text == nullptr) return static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY);
  *descriptor = text;
  return static_cast<DWORD>(ERROR_SUCCESS);
}

BOOL ConvertSecurityDescriptorToStringSecurityDescriptorA(void* descriptor, DWORD revision,
                                                          DWORD /*information*/,
                                                          LPSTR* string_descriptor, DWORD* length) {
  if (descriptor == nullptr || string_descriptor == nullptr || revision != SDDL_REVISION_1) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  char* copy = LocalCopy(static_cast<const char*>(descriptor));
  if (copy == nullptr) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  *string_descriptor = copy;
  if (length != nullptr) *length = static_cast<DWORD>(std::strlen(copy) + 1);
  SetError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace plat::posix
