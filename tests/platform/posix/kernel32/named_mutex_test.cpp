#include "platform/posix/kernel32/named_mutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/base/last_error.h"
#include "platform/posix/kernel32/files.h"
#include "tests/support/temp_root.h"

namespace {

namespace px = plat::posix;

TEST(MutexFileName, KeepsNamesApartAndShort) {
  EXPECT_EQ(px::MutexFileName("Local\\makecover-Fax_1"), "Local%5Cmakecover-Fax_1");
  EXPECT_EQ(px::MutexFileName("../x"), "%2E%2E%2Fx");
  const std::vector<std::string> distinct = {"a/b", "a_b", "A_b", "a%2Fb", "a b"};
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    for (std::size_t j = i + 1; j < distinct.size(); ++j) {
      EXPECT_NE(px::MutexFileName(distinct[i]), px::MutexFileName(distinct[j]))
          << distinct[i] << " vs " << distinct[j];
    }
  }
  // Appended, not added: GCC 12 at -O2 takes a string moved out of operator+ for one that may
  // overrun its inline buffer (-Warray-bounds).
  const std::string long_a = std::string(250, '\\').append("a");
  const std::string long_b = std::string(250, '\\').append("b");
  EXPECT_LE(px::MutexFileName(long_a).size(), 200u);
  EXPECT_NE(px::MutexFileName(long_a), px::MutexFileName(long_b));
}

TEST(NamedMutex, OwnerMayWaitAgainAndMustReleaseAsOften) {
  mctest::TempRoot root;
  const plat::HANDLE mutex = px::CreateMutexA(nullptr, plat::FALSE, "guard");
  ASSERT_NE(mutex, nullptr);
  EXPECT_FALSE(px::ReleaseMutex(mutex));
  EXPECT_EQ(px::LastError(), plat::ERROR_NOT_OWNER);
  EXPECT_EQ(px::WaitForSingleObject(mutex, 0), plat::WAIT_OBJECT_0);
  EXPECT_EQ(px::WaitForSingleObject(mutex, 0), plat::WAIT_OBJECT_0);
  EXPECT_TRUE(px::ReleaseMutex(mutex));
  EXPECT_TRUE(px::ReleaseMutex(mutex));
  EXPECT_FALSE(px::ReleaseMutex(mutex));

  struct stat st {};
  ASSERT_EQ(::stat((root / "locks").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((root / "locks/guard").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(px::CloseHandle(mutex));

  EXPECT_EQ(px::WaitForSingleObject(mutex, 0), plat::WAIT_FAILED);
  EXPECT_EQ(px::LastError(), plat::ERROR_INVALID_HANDLE);
  EXPECT_FALSE(px::ReleaseMutex(nullptr));
}

// A child process that takes the mutex `name`, reports 'y' (or 'n' when it could not), and
// then holds it until it reads a byte: 'r' makes it release and keep living until the pipe
// closes; end of input makes it exit.
class Holder {
 public:
  explicit Holder(const char* name) {
    int up[2];
    int down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      const plat::HANDLE mutex = px::CreateMutexA(nullptr, plat::FALSE, name);
      const bool taken =
          mutex != nullptr && px::WaitForSingleObject(mutex, 0) == plat::WAIT_OBJECT_0;
      const char report = taken ? 'y' : 'n';
      (void)!::write(up[1], &report, 1);
      char command = 0;
      while (::read(down[0], &command, 1) == 1) {
        if (command == 'r') px::ReleaseMutex(mutex);
        (void)!::write(up[1], &command, 1);
      }
      ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    from_child_ = up[0];
    to_child_ = down[1];
  }
  ~Holder() {
    if (to_child_ >= 0) ::close(to_child_);
    if (from_child_ >= 0) ::close(from_child_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  char Read() {
    char c = 0;
    return ::read(from_child_, &c, 1) == 1 ? c : 0;
  }
  // Sends a command and waits until the child has carried it out.
  char Send(char command) {
    if (::write(to_child_, &command, 1) != 1) return 0;
    return Read();
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int from_child_ = -1;
  int to_child_ = -1;
};

TEST(NamedMutex, AnotherProcessWaitsUntilTheHolderReleasesOrDies) {
  mctest::TempRoot root;
  const plat::HANDLE mutex = px::CreateMutexA(nullptr, plat::FALSE, "Local\\run-guard");
  ASSERT_NE(mutex, nullptr);

  Holder releasing("Local\\run-guard");
  ASSERT_EQ(releasing.Read(), 'y');
  EXPECT_EQ(px::WaitForSingleObject(mutex, 0), plat::WAIT_TIMEOUT);
  EXPECT_EQ(px::WaitForSingleObject(mutex, 30), plat::WAIT_TIMEOUT);
  ASSERT_EQ(releasing.Send('r'), 'r');
  EXPECT_EQ(px::WaitForSingleObject(mutex, plat::INFINITE), plat::WAIT_OBJECT_0);
  EXPECT_TRUE(px::ReleaseMutex(mutex));
  releasing.Kill();

  Holder dying("Local\\run-guard");
  ASSERT_EQ(dying.Read(), 'y');
  EXPECT_EQ(px::WaitForSingleObject(mutex, 0), plat::WAIT_TIMEOUT);
  dying.Kill();
  EXPECT_EQ(px::WaitForSingleObject(mutex, 0), plat::WAIT_OBJECT_0);

  // While this process holds it, a child cannot take it; a handle closed while held frees it.
  Holder refused("Local\\run-guard");
  EXPECT_EQ(refused.Read(), 'n');
  refused.Kill();  // it shares this process's open file (and so the lock) since the fork
  EXPECT_TRUE(px::CloseHandle(mutex));
  Holder after_close("Local\\run-guard");
  EXPECT_EQ(after_close.Read(), 'y');
}

}  // namespace
