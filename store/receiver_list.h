// The receiver list of a job: PartyRecords (store/party_record.h) back to back with no header or
// trailer, numbered from 1. The record count is the list's size divided by 1173; bytes after the
// last whole record are ignored.
//
// The fax driver leaves the list in the printer's file "<application data>\<printer
// stem>-ReceiverInfo.dat" (ReceiverFile); a front end may hold it in memory (ReceiverRecords).
// Either is read afresh for every page, so a page sees the list as it is then, and only as much
// as that page draws: the list's size, and the records asked for.
#ifndef MAKECOVER_STORE_RECEIVER_LIST_H_
#define MAKECOVER_STORE_RECEIVER_LIST_H_

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "store/app_data_file.h"
#include "store/heap_block.h"
#include "store/party_record.h"

namespace mc {

constexpr char kReceiverListSuffix[] = "-ReceiverInfo.dat";

// Records `first` to `first + count - 1` of a list, as read for one page.
class ReceiverRows {
 public:
  ReceiverRows(HeapBlock bytes, std::int32_t first, std::int32_t count)
      : bytes_(std::move(bytes)), first_(first), count_(count) {}

  std::int32_t first() const { return first_; }
  std::int32_t count() const { return count_; }
  // The record of receiver `number` (first() to first() + count() - 1).
  PartyBytes Record(std::int32_t number) const {
    return PartyBytes(bytes_.get() + static_cast<std::size_t>(number - first_) * kPartyRecordSize,
                      kPartyRecordSize);
  }

 private:
  HeapBlock bytes_;
  std::int32_t first_;
  std::int32_t count_;
};

class ReceiverSource {
 public:
  virtual ~ReceiverSource() = default;

  // Reads the list as it is now. Nothing when it cannot be read or does not hold exactly
  // `expected_count` records; otherwise records `first` to `first + count - 1` (1 <= first and
  // first + count - 1 <= expected_count; a count of 0 looks at the list's size alone).
  virtual std::optional<ReceiverRows> Read(std::int32_t expected_count, std::int32_t first,
                                           std::int32_t count) const = 0;
};

// The printer's receiver list file. Its path is formed once; a name or folder for which it cannot
// be formed (see AppDataFilePath) gives a list that never reads. Each Read opens the file without
// sharing (a file another process holds open is not read), takes its size (at most
// kMaxReceiverListBytes; a larger file is refused unread) and reads the records asked for at
// their place; a read that fails or ends early (a file that shrank) gives nothing.
class ReceiverFile final : public ReceiverSource {
 public:
  explicit ReceiverFile(std::string_view printer_name);

  std::optional<ReceiverRows> Read(std::int32_t expected_count, std::int32_t first,
                                   std::int32_t count) const override;

 private:
  AppDataPath path_ = {};
  bool has_path_ = false;
};

// A list held in memory: the bytes given, read by the same rules.
class ReceiverRecords final : public ReceiverSource {
 public:
  explicit ReceiverRecords(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::optional<ReceiverRows> Read(std::int32_t expected_count, std::int32_t first,
                                   std::int32_t count) const override;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace mc

#endif  // MAKECOVER_STORE_RECEIVER_LIST_H_
