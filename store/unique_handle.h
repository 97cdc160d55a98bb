// UniqueHandle: the one owner of a handle the platform hands out (a file, a printer, a device
// context, a GDI object, a selection to undo). It closes the handle when it goes, unless the
// handle is null or, for the kinds that have one, the invalid value; it moves but never copies.
//
// The closer says how: a type with `static bool Valid(H)` (or a member) and `void Close(H)`. A
// closer may carry state (the device context a selection is undone on).
#ifndef MAKECOVER_STORE_UNIQUE_HANDLE_H_
#define MAKECOVER_STORE_UNIQUE_HANDLE_H_

#include <utility>

#include "platform/platform.h"

namespace mc {

template <class H, class Closer>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(H handle, Closer closer = Closer()) : handle_(handle), closer_(closer) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept
      : handle_(std::exchange(other.handle_, H())), closer_(other.closer_) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, H());
      closer_ = other.closer_;
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  H get() const { return handle_; }
  explicit operator bool() const { return closer_.Valid(handle_); }
  // Gives the handle up to a new owner.
  H release() { return std::exchange(handle_, H()); }
  // Closes the handle held (if any) and holds `handle` instead.
  void reset(H handle = H()) {
    if (closer_.Valid(handle_)) closer_.Close(handle_);
    handle_ = handle;
  }

 private:
  H handle_ = H();
  Closer closer_;
};

// A handle of the kinds CreateFileA and CreateMutexA make (invalid: null or INVALID_HANDLE_VALUE).
struct KernelHandleCloser {
  static bool Valid(plat::HANDLE handle) {
    return handle != nullptr && handle != plat::INVALID_HANDLE_VALUE;
  }
  static void Close(plat::HANDLE handle) { plat::CloseHandle(handle); }
};
using FileHandle = UniqueHandle<plat::HANDLE, KernelHandleCloser>;

}  // namespace mc

#endif  // MAKECOVER_STORE_UNIQUE_HANDLE_H_
