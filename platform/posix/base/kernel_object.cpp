#include "platform/posix/base/kernel_object.h"

#include <map>
#include <mutex>

namespace plat::posix {
namespace {

struct ObjectTable {
  std::mutex lock;
  std::map<HANDLE, std::unique_ptr<KernelObject>> objects;
};

ObjectTable& Table() {
  static ObjectTable* table = new ObjectTable;  // never destroyed: handles may outlive statics
  return *table;
}

}  // namespace

HANDLE AddObject(std::unique_ptr<KernelObject> object) {
  if (!object) return nullptr;
  ObjectTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  HANDLE handle = object.get();
  table.objects.emplace(handle, std::move(object));
  return handle;
}

KernelObject* FindObject(HANDLE handle) {
  ObjectTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.objects.find(handle);
  return it == table.objects.end() ? nullptr : it->second.get();
}

bool CloseObject(HANDLE handle) {
  std::unique_ptr<KernelObject> doomed;
  {
    ObjectTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(handle);
    if (it == table.objects.end()) return false;
    doomed = std::move(it->second);
    table.objects.erase(it);
  }
  return true;  // `doomed` is destroyed outside the table's lock
}

}  // namespace plat::posix
