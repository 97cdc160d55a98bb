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
  EXPECT_FALSE(px::GetTokenInformation(token, plat::TokenUser, nullptr, 0, &needed));
  EXPECT_EQ(px::GetLastError(), static_cast<plat::DWORD>(plat::ERROR_INSUFFICIENT_BUFFER));
  ASSERT_GT(needed, sizeof(plat::TOKEN_USER));
  std::vector<plat::TOKEN_USER> buffer(needed / sizeof(plat::TOKEN_USER) + 1);
  plat::DWORD short_length = 0;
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
    sid.resize(8 + 4 * 16);
    EXPECT_EQ(SidText(sid.data()), c.text);
  }
  EXPECT_EQ(SidText(nullptr), "failed");
}

}  // namespace
