#include "store/whole_file.h"

namespace mc {

FileHandle OpenFileToRead(const char* path) {
  return FileHandle(plat::CreateFileA(path, plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING,
                                      plat::FILE_ATTRIBUTE_ARCHIVE, nullptr));
}

std::optional<plat::DWORD> BoundedFileSize(plat::HANDLE file, plat::DWORD max_bytes) {
  // The high part is asked for so that a file of 4 GiB or more is never taken for the file its
  // low 32 bits describe.
  plat::DWORD high = 0;
  plat::SetLastError(plat::ERROR_SUCCESS);
  const plat::DWORD low = plat::GetFileSize(file, &high);
  if (low == plat::INVALID_FILE_SIZE && plat::GetLastError() != plat::ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (high != 0 || low > max_bytes) return std::nullopt;
  return low;
}

bool ReadExactly(plat::HANDLE file, std::uint8_t* block, plat::DWORD size) {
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

HeapBlock LoadWholeFile(const char* path, plat::DWORD max_bytes, plat::DWORD* size) {
  *size = 0;
  const FileHandle file = OpenFileToRead(path);
  if (!file) return nullptr;
  const std::optional<plat::DWORD> bytes = BoundedFileSize(file.get(), max_bytes);
  if (!bytes) return nullptr;
  HeapBlock block = AllocateZeroed(*bytes);
  if (!block) return nullptr;
  if (!ReadExactly(file.get(), block.get(), *bytes)) return nullptr;
  *size = *bytes;
  return block;
}

}  // namespace mc
