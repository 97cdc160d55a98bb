#include "store/receiver_list.h"

#include <string_view>

#include "store/narrow_text.h"
#include "store/printer_file_stem.h"
#include "store/whole_file.h"

namespace mc {
namespace {

constexpr std::size_t kPathRoom = 260;

// "<application data>\<stem>-ReceiverInfo.dat"; false when it cannot be formed.
bool ReceiverListPath(const char* printer_name, char (&path)[kPathRoom]) {
  char folder[kPathRoom] = {};
  if (plat::SHGetFolderPathA(nullptr, plat::CSIDL_APPDATA, nullptr, plat::SHGFP_TYPE_CURRENT,
                             folder) != plat::S_OK ||
      folder[0] == '\0') {
    return false;
  }
  folder[kPathRoom - 1] = '\0';
  char stem[kPathRoom] = {};
  if (!PrinterFileStem(printer_name, stem, sizeof stem)) return false;
  return JoinText(path, sizeof path, {folder, "\\", stem, kReceiverListSuffix});
}

}  // namespace

std::optional<PartyBytes> ReceiverList::Record(std::int32_t number) const {
  if (number < 1 || number > Count()) return std::nullopt;
  const std::size_t start = static_cast<std::size_t>(number - 1) * kPartyRecordSize;
  return PartyBytes(bytes_.get() + start, kPartyRecordSize);
}

std::optional<ReceiverList> LoadReceiverList(const char* printer_name,
                                             std::int32_t expected_count) {
  if (printer_name == nullptr) return std::nullopt;
  char path[kPathRoom] = {};
  if (!ReceiverListPath(printer_name, path)) return std::nullopt;
  plat::DWORD size = 0;
  HeapBlock bytes = LoadWholeFile(path, static_cast<plat::DWORD>(kMaxReceiverListBytes), &size);
  if (!bytes) return std::nullopt;
  ReceiverList list(std::move(bytes), size);
  if (list.Count() != expected_count) return std::nullopt;
  return list;
}

}  // namespace mc
