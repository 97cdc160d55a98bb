// The receiver list file the fax driver leaves for a printer: "<application data>\<printer
// stem>-ReceiverInfo.dat", PartyRecords (store/party_record.h) back to back with no header or
// trailer. The record count is the file size divided by 1173; bytes after the last whole record
// are ignored. Receivers are numbered from 1 in file order.
#ifndef MAKECOVER_STORE_RECEIVER_LIST_H_
#define MAKECOVER_STORE_RECEIVER_LIST_H_

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "platform/platform.h"
#include "store/heap_block.h"
#include "store/party_record.h"

namespace mc {

constexpr char kReceiverListSuffix[] = "-ReceiverInfo.dat";

using PartyBytes = std::span<const std::uint8_t, kPartyRecordSize>;

// The whole file as read, released to the process heap when it goes.
class ReceiverList {
 public:
  ReceiverList(HeapBlock bytes, plat::DWORD size) : bytes_(std::move(bytes)), size_(size) {}

  std::int32_t Count() const { return static_cast<std::int32_t>(size_ / kPartyRecordSize); }

  // The record of receiver `number` (1 to Count()); nothing for any other number.
  std::optional<PartyBytes> Record(std::int32_t number) const;

 private:
  HeapBlock bytes_;
  plat::DWORD size_;
};

// Locates and reads the printer's receiver list file anew (nothing is kept between calls). The
// list, when the file could be read (see LoadWholeFile; at most kMaxReceiverListBytes) and holds
// exactly `expected_count` records; otherwise nothing: also when the application-data folder is
// unknown, the printer name is null or the path does not fit 259 characters.
std::optional<ReceiverList> LoadReceiverList(const char* printer_name, std::int32_t expected_count);

}  // namespace mc

#endif  // MAKECOVER_STORE_RECEIVER_LIST_H_
