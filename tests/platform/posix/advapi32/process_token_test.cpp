// The process token of the emulation: the user's identifier S-1-22-1-<uid>, the buffer rules of
// GetTokenInformation and the text of an identifier.
#include "platform/posix/advapi32/process_token.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/base/last_error.h"
#include "platform/posix/kernel32/files.h"

namespace {

namespace px = plat::posix;

// Turns an identifier into its text, or into "failed" when the conversion refuses it, so a table
// of cases can hold both outcomes as plain strings. The text belongs to the caller: it is copied
// before LocalFree, which returns null when it has freed the block.
std::string SidText(void* sid) {
  char* text = nullptr;
  if (!px::ConvertSidToStringSidA(sid, &text)) return "failed";
  std::string copy(text);
  EXPECT_EQ(px::LocalFree(text), nullptr);
  return copy;
}

TEST(ProcessToken, TheUserIsTheProcesssUserId) {
  plat::HANDLE token = nullptr;
  ASSERT_TRUE(px::OpenProcessToken(px::GetCurrentProcess(), plat::TOKEN_QUERY, &token));
  plat::DWORD needed = 0;
  // Asking with no buffer fails but still reports the size, which the rest of the test builds on.
  EXPECT_FALSE(px::GetTokenInformation(token, plat::TokenUser, nullptr, 0, &needed));
  EXPECT_EQ(px::GetLastError(), static_cast<plat::DWORD>(plat::ERROR_INSUFFICIENT_BUFFER));
  // More than the bare struct is needed because the identifier that User.Sid points to lies in the
  // same buffer.
  ASSERT_GT(needed, sizeof(plat::TOKEN_USER));
  // Elements of TOKEN_USER rather than bytes keep the buffer aligned for the struct. The division
  // rounds down, so one more element covers the remainder: with a 16-byte struct, 40 bytes needed
  // give 40 / 16 + 1 = 3 elements, 48 bytes.
  std::vector<plat::TOKEN_USER> buffer(needed / sizeof(plat::TOKEN_USER) + 1);
  plat::DWORD short_length = 0;
  // One byte too few is refused as well, and the full size is reported again.
  EXPECT_FALSE(
      px::GetTokenInformation(token, plat::TokenUser, buffer.data(), needed - 1, &short_length));
  EXPECT_EQ(short_length, needed);
  plat::DWORD length = 0;
  ASSERT_TRUE(px::GetTokenInformation(token, plat::TokenUser, buffer.data(), needed, &length));
  EXPECT_EQ(length, needed);
  EXPECT_EQ(SidText(buffer[0].User.Sid), "S-1-22-1-" + std::to_string(::getuid()));
  EXPECT_FALSE(px::GetTokenInformation(token, 2, buffer.data(), needed, &length));  // groups
  EXPECT_EQ(px::GetLastError(), static_cast<plat::DWORD>(plat::ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(px::CloseHandle(token));
  // The arguments are those that succeeded above, so only the closed handle can be the reason for
  // the refusal.
  EXPECT_FALSE(px::GetTokenInformation(token, plat::TokenUser, buffer.data(), needed, &length));
  EXPECT_EQ(px::GetLastError(), static_cast<plat::DWORD>(plat::ERROR_INVALID_HANDLE));
}

TEST(ProcessToken, OnlyTheCurrentProcessHasAToken) {
  plat::HANDLE token = nullptr;
  EXPECT_FALSE(px::OpenProcessToken(nullptr, plat::TOKEN_QUERY, &token));
  EXPECT_EQ(px::GetLastError(), static_cast<plat::DWORD>(plat::ERROR_INVALID_HANDLE));
  EXPECT_EQ(token, nullptr);
}

TEST(ConvertSidToStringSidA, WritesAuthorityAndSubAuthorities) {
  struct Case {
    // Revision, count of sub-authorities, six bytes of authority with the highest first, then four
    // bytes for each sub-authority with the lowest first: 0xe8, 3, 0, 0 is 232 + 3 * 256 = 1000.
    std::vector<unsigned char> sid;
    const char* text;
  };
  const Case cases[] = {
      {{1, 0, 0, 0, 0, 0, 0, 5}, "S-1-5"},
      {{1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0}, "S-1-5-18"},
      {{1, 2, 0, 0, 0, 0, 0, 22, 1, 0, 0, 0, 0xe8, 3, 0, 0}, "S-1-22-1-1000"},
      {{1, 1, 0, 0, 0, 0, 0, 5, 0xff, 0xff, 0xff, 0xff}, "S-1-5-4294967295"},
      {{2, 0, 0, 0, 0, 0, 0, 5}, "failed"},   // revision 2
      {{1, 16, 0, 0, 0, 0, 0, 5}, "failed"},  // more sub-authorities than an identifier has
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> sid = c.sid;
    // Room for 16 sub-authorities, 72 bytes in all, so that even the case that claims 16 has them
    // in memory and is refused for its count alone.
    sid.resize(8 + 4 * 16);
    EXPECT_EQ(SidText(sid.data()), c.text);
  }
  EXPECT_EQ(SidText(nullptr), "failed");
}

// Descriptors are kept as their SDDL text; every kernel object of the emulation is the user's
// alone (its lock files lie in the user's own root), and says so.
TEST(ProcessToken, DescriptorsAsTextAndEveryObjectTheUsersAlone) {
  const std::string sid = "S-1-22-1-" + std::to_string(::getuid());
  // The user as owner, and a protected access list whose one entry allows that same user
  // everything.
  const std::string asked = "O:" + sid + "D:P(A;;GA;;;" + sid + ")";
  void* descriptor = nullptr;
  plat::DWORD size = 0;
  ASSERT_TRUE(px::ConvertStringSecurityDescriptorToSecurityDescriptorA(
      asked.c_str(), plat::SDDL_REVISION_1, &descriptor, &size));
  // The size counts the terminating null.
  EXPECT_EQ(size, asked.size() + 1);
  char* text = nullptr;
  // Only the owner is asked for, yet the whole text comes back, access list included.
  ASSERT_TRUE(px::ConvertSecurityDescriptorToStringSecurityDescriptorA(
      descriptor, plat::SDDL_REVISION_1, plat::OWNER_SECURITY_INFORMATION, &text, nullptr));
  EXPECT_EQ(std::string(text), asked);
  px::LocalFree(text);
  // Revision 2 is refused. The LocalFree below still needs the first descriptor, so this call must
  // leave the variable as it was.
  EXPECT_FALSE(px::ConvertStringSecurityDescriptorToSecurityDescriptorA(asked.c_str(), 2,
                                                                        &descriptor, nullptr));
  EXPECT_FALSE(px::ConvertSecurityDescriptorToStringSecurityDescriptorA(
      nullptr, plat::SDDL_REVISION_1, 0, &text, nullptr));
  px::LocalFree(descriptor);

  plat::HANDLE token = nullptr;
  ASSERT_TRUE(px::OpenProcessToken(px::GetCurrentProcess(), plat::TOKEN_QUERY, &token));
  constexpr plat::DWORD kParts = plat::OWNER_SECURITY_INFORMATION | plat::DACL_SECURITY_INFORMATION;
  // Starts as a non-null pointer, so that the null found afterwards must have been written by the
  // call.
  void* owner = &owner;
  void* found = nullptr;
  ASSERT_EQ(px::GetSecurityInfo(token, plat::SE_KERNEL_OBJECT, kParts, &owner, nullptr, nullptr,
                                nullptr, &found),
            static_cast<plat::DWORD>(plat::ERROR_SUCCESS));
  EXPECT_EQ(owner, nullptr);  // not given
  EXPECT_EQ(std::string(static_cast<const char*>(found)), asked);
  px::LocalFree(found);
  // The token is still open here, so the error comes from the object type; after CloseHandle the
  // right type fails on the handle instead.
  EXPECT_EQ(px::GetSecurityInfo(token, 1 /* SE_FILE_OBJECT */, kParts, nullptr, nullptr, nullptr,
                                nullptr, &found),
            static_cast<plat::DWORD>(plat::ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(px::CloseHandle(token));
  EXPECT_EQ(px::GetSecurityInfo(token, plat::SE_KERNEL_OBJECT, kParts, nullptr, nullptr, nullptr,
                                nullptr, &found),
            static_cast<plat::DWORD>(plat::ERROR_INVALID_HANDLE));
}

}  // namespace
