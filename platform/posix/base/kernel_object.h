// Objects behind the HANDLEs the posix backend gives out (files, mutexes, printers, modules).
// A handle is the address of a live object in one process-wide table; a handle that is not in
// the table (closed, foreign, forged) is rejected instead of being dereferenced.
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_KERNEL_OBJECT_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_KERNEL_OBJECT_H_

#include <memory>

#include "platform/platform.h"

namespace plat::posix {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

// Takes ownership of `object` and returns its handle.
HANDLE AddObject(std::unique_ptr<KernelObject> object);

// The live object behind `handle`, or null.
KernelObject* FindObject(HANDLE handle);

template <class T>
T* ObjectAs(HANDLE handle) {
  return dynamic_cast<T*>(FindObject(handle));
}

// Destroys the object behind `handle`; false when the handle is not live.
bool CloseObject(HANDLE handle);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_KERNEL_OBJECT_H_
