#include "platform/posix/kernel32/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/fnv1a.h"
#include "platform/posix/base/kernel_object.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/base/root.h"
#include "platform/posix/base/unique_fd.h"

namespace plat::posix {
namespace {

constexpr std::size_t kMaxFileName = 200;
constexpr std::size_t kKeptPrefix = 180;
constexpr auto kPollInterval = std::chrono::milliseconds(10);

bool KeepsAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

class MutexObject : public KernelObject {
 public:
  // fd < 0: an unnamed mutex, private to the process.
  // Closing the file (when the object goes) drops the lock with it.
  explicit MutexObject(int fd) : fd_(fd) {}
  MutexObject(const MutexObject&) = delete;
  MutexObject& operator=(const MutexObject&) = delete;

  // One attempt; true when the calling thread holds the mutex afterwards. `block` waits for
  // the file lock.
  bool TryTake(bool block) {
    std::lock_guard<std::mutex> guard(state_);
    const auto self = std::this_thread::get_id();
    if (count_ > 0) {
      if (owner_ != self) return false;
      ++count_;
      return true;
    }
    if (fd_.get() >= 0) {
      int rc;
      do {
        rc = ::flock(fd_.get(), block ? LOCK_EX : LOCK_EX | LOCK_NB);
      } while (rc != 0 && errno == EINTR);
      if (rc != 0) return false;
    }
    owner_ = self;
    count_ = 1;
    return true;
  }

  bool Release() {
    std::lock_guard<std::mutex> guard(state_);
    if (count_ == 0 || owner_ != std::this_thread::get_id()) return false;
    if (--count_ == 0 && fd_.get() >= 0) ::flock(fd_.get(), LOCK_UN);
    return true;
  }

 private:
  UniqueFd fd_;
  std::mutex state_;
  std::thread::id owner_;
  unsigned count_ = 0;
};

}  // namespace

std::string MutexFileName(std::string_view name) {
  std::string file;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (KeepsAsIs(u)) {
      file += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", u);
      file += escaped;
    }
  }
  if (file.empty()) file.push_back('%');  // cannot come from a non-empty name
  if (file.size() > kMaxFileName) {
    char hash[20];
    std::snprintf(hash, sizeof hash, "~%016llx",
                  static_cast<unsigned long long>(base::Fnv1a64(name)));
    file.resize(kKeptPrefix);
    file += hash;
  }
  return file;
}

HANDLE CreateMutexA(void* /*security_attributes*/, BOOL initial_owner, LPCSTR name) {
  UniqueFd fd(-1);
  if (name != nullptr && *name != '\0') {
    if (std::char_traits<char>::length(name) > MAX_PATH) {
      SetError(ERROR_FILENAME_EXCED_RANGE);
      return nullptr;
    }
    const std::string& folder = CurrentMachine().locks;
    if (!EnsureFolder(folder)) {
      SetError(ERROR_PATH_NOT_FOUND);
      return nullptr;
    }
    const std::string path = folder + "/" + MutexFileName(name);
    fd = UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
      SetError(ErrorFromErrno(errno));
      return nullptr;
    }
  }
  auto mutex = std::make_unique<MutexObject>(fd.release());
  if (initial_owner) mutex->TryTake(false);
  HANDLE handle = AddObject(std::move(mutex));
  SetError(ERROR_SUCCESS);
  return handle;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  MutexObject* mutex = ObjectAs<MutexObject>(object);
  if (mutex == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (milliseconds == INFINITE) {
    // Another thread of this process holding it is waited out by polling; another process by
    // the blocking lock.
    while (!mutex->TryTake(true)) std::this_thread::sleep_for(kPollInterval);
    return WAIT_OBJECT_0;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (mutex->TryTake(false)) return WAIT_OBJECT_0;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kPollInterval, deadline - now));
  }
}

BOOL ReleaseMutex(HANDLE mutex) {
  MutexObject* object = ObjectAs<MutexObject>(mutex);
  if (object == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!object->Release()) {
    SetError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}

}  // namespace plat::posix
