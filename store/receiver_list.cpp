#include "store/receiver_list.h"

#include <cstring>

#include "store/whole_file.h"

namespace mc {
namespace {

std::int32_t RecordCount(std::size_t size) {
  return static_cast<std::int32_t>(size / kPartyRecordSize);
}

bool AskedRowsFit(std::int32_t expected_count, std::int32_t first, std::int32_t count) {
  return first >= 1 && count >= 0 && count <= expected_count - first + 1;
}

}  // namespace

ReceiverFile::ReceiverFile(std::string_view printer_name)
    : has_path_(AppDataFilePath(printer_name, kReceiverListSuffix, path_)) {}

std::optional<ReceiverRows> ReceiverFile::Read(std::int32_t expected_count, std::int32_t first,
                                               std::int32_t count) const {
  if (!has_path_) return std::nullopt;
  const FileHandle file = OpenFileToRead(path_);
  if (!file) return std::nullopt;
  const std::optional<plat::DWORD> size =
      BoundedFileSize(file.get(), static_cast<plat::DWORD>(kMaxReceiverListBytes));
  if (!size || RecordCount(*size) != expected_count) return std::nullopt;
  if (!AskedRowsFit(expected_count, first, count)) return std::nullopt;
  const auto bytes = static_cast<plat::DWORD>(static_cast<std::size_t>(count) * kPartyRecordSize);
  HeapBlock rows = AllocateZeroed(bytes);
  if (!rows) return std::nullopt;
  if (count > 0) {
    const auto offset =
        static_cast<plat::LONG>(static_cast<std::size_t>(first - 1) * kPartyRecordSize);
    plat::SetLastError(plat::ERROR_SUCCESS);
    if (plat::SetFilePointer(file.get(), offset, nullptr, plat::FILE_BEGIN) ==
            plat::INVALID_SET_FILE_POINTER &&
        plat::GetLastError() != plat::ERROR_SUCCESS) {
      return std::nullopt;
    }
    if (!ReadExactly(file.get(), rows.get(), bytes)) return std::nullopt;
  }
  return ReceiverRows(std::move(rows), first, count);
}

std::optional<ReceiverRows> ReceiverRecords::Read(std::int32_t expected_count, std::int32_t first,
                                                  std::int32_t count) const {
  if (bytes_.size() > kMaxReceiverListBytes || RecordCount(bytes_.size()) != expected_count ||
      !AskedRowsFit(expected_count, first, count)) {
    return std::nullopt;
  }
  const std::size_t bytes = static_cast<std::size_t>(count) * kPartyRecordSize;
  HeapBlock rows = AllocateZeroed(static_cast<plat::DWORD>(bytes));
  if (!rows) return std::nullopt;
  if (bytes > 0) {
    std::memcpy(rows.get(), bytes_.data() + static_cast<std::size_t>(first - 1) * kPartyRecordSize,
                bytes);
  }
  return ReceiverRows(std::move(rows), first, count);
}

}  // namespace mc
