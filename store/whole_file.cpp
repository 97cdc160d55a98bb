#include "store/whole_file.h"

namespace mc {
namespace {

class FileHandle {
 public:
  explicit FileHandle(plat::HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (valid()) plat::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != plat::INVALID_HANDLE_VALUE && handle_ != nullptr; }
  plat::HANDLE get() const { return handle_; }

 private:
  plat::HANDLE handle_;
};

// Reads `size` bytes into `block`; false when a read fails or delivers nothing before the end.
bool ReadAll(plat::HANDLE file, std::uint8_t* block, plat::DWORD size) {
  plat::DWORD done = 0;
  do {
    plat::DWORD got = 0;
    if (!plat::ReadFile(file, block + done, size - done, &got, nullptr)) return false;
    if (got > size - done) return false;
    if (got == 0 && done < size) return false;
    done += got;
  } while (done < size);
  return true;
}

}  // namespace

HeapBlock LoadWholeFile(const char* path, plat::DWORD max_bytes, plat::DWORD* size) {
  *size = 0;
  FileHandle file(plat::CreateFileA(path, plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING,
                                    plat::FILE_ATTRIBUTE_ARCHIVE, nullptr));
  if (!file.valid()) return nullptr;

  // The high part is asked for so that a file of 4 GiB or more is never taken for the file its
  // low 32 bits describe. The bound is checked here, before the block is taken.
  plat::DWORD high = 0;
  plat::SetLastError(plat::ERROR_SUCCESS);
  const plat::DWORD low = plat::GetFileSize(file.get(), &high);
  if (low == plat::INVALID_FILE_SIZE && plat::GetLastError() != plat::ERROR_SUCCESS) {
    return nullptr;
  }
  if (high != 0 || low > max_bytes) return nullptr;

  HeapBlock block = AllocateZeroed(low);
  if (!block) return nullptr;
  if (!ReadAll(file.get(), block.get(), low)) return nullptr;
  *size = low;
  return block;
}

}  // namespace mc
