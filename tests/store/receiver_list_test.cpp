// The receiver sources: the printer's file on the real backend in a private root, and a list held
// in memory. Which lists they take, where the file is found, the records they hand out, and how
// much of the file a page reads.
#include "store/receiver_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/record_bytes.h"
#include "store/record_encoder.h"
#include "tests/support/job_file.h"
#include "tests/support/numbered_name.h"
#include "tests/support/temp_root.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

// `records` party records, receiver k named "R<k>" with the fax "F<k>", then `tail` bytes 0x5A.
std::vector<std::uint8_t> ListBytes(std::size_t records, std::size_t tail = 0) {
  std::vector<PartyFields> receivers(records);
  for (std::size_t k = 0; k < records; ++k) {
    receivers[k].entry2726 = mctest::NumberedName("R", static_cast<long long>(k + 1));
    receivers[k].entry2730 = mctest::NumberedName("F", static_cast<long long>(k + 1));
  }
  std::vector<std::uint8_t> bytes = ReceiverListBytes(receivers);
  bytes.insert(bytes.end(), tail, 0x5A);
  return bytes;
}

// Counts the bytes read from files and where reads start.
class ReadCounter : public plat::PlatformWrapper {
 public:
  using PlatformWrapper::PlatformWrapper;
  plat::BOOL ReadFile(plat::HANDLE file, void* buffer, plat::DWORD to_read, plat::DWORD* read,
                      void* overlapped) override {
    const plat::BOOL ok = target().ReadFile(file, buffer, to_read, read, overlapped);
    if (read != nullptr) bytes_read += *read;
    return ok;
  }
  plat::DWORD SetFilePointer(plat::HANDLE file, plat::LONG distance, plat::LONG* high,
                             plat::DWORD method) override {
    seeks.push_back(distance);
    return target().SetFilePointer(file, distance, high, method);
  }
  std::size_t bytes_read = 0;
  std::vector<long> seeks;
};

class ReceiverListTest : public ::testing::Test {
 protected:
  void Write(const std::vector<std::uint8_t>& bytes, const std::string& stem = "Fax1") {
    mctest::WriteBytes(root_ / "AppData" / (stem + kReceiverListSuffix), bytes);
  }
  mctest::TempRoot root_;
};

// Both sources read by one rule; the file one reads what the file holds when asked.
TEST_F(ReceiverListTest, AcceptsExactlyTheExpectedNumberOfWholeRecords) {
  struct Case {
    const char* what;
    std::size_t records, tail;
    std::int32_t expected;
    bool yields;
  };
  const Case cases[] = {
      {"exact", 3, 0, 3, true},
      {"a partial record after the last", 3, kPartyRecordSize - 1, 3, true},
      {"one record too many", 4, 0, 3, false},
      {"one byte short", 2, kPartyRecordSize - 1, 3, false},
      {"empty, one expected", 0, 0, 1, false},
      {"empty, none expected", 0, 0, 0, true},
      {"expected count negative", 1, 0, -1, false},
      // A list holds at most 32767 records (and a partial one after them); a larger one is
      // refused unread, from a file as from memory.
      {"the most records, and a partial one", 32767, kPartyRecordSize - 1, 32767, true},
      {"one record more than a list holds", 32768, 0, 32768, false},
  };
  const ReceiverFile file("Fax1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(ListBytes(c.records, c.tail));
    const ReceiverRecords memory(ListBytes(c.records, c.tail));
    for (const ReceiverSource* source :
         {static_cast<const ReceiverSource*>(&file), static_cast<const ReceiverSource*>(&memory)}) {
      const std::optional<ReceiverRows> rows = source->Read(c.expected, 1, 0);
      EXPECT_EQ(rows.has_value(), c.yields);
    }
  }
  fs::remove(root_ / "AppData" / "Fax1-ReceiverInfo.dat");
  EXPECT_FALSE(file.Read(0, 1, 0));
}

TEST_F(ReceiverListTest, HandsOutTheRecordsAskedForAndNoneOutsideTheList) {
  struct Case {
    std::int32_t first, count;
    bool yields;
  };
  const Case cases[] = {{1, 3, true},  {2, 1, true},  {3, 1, true},  {1, 0, true},
                        {4, 1, false}, {0, 1, false}, {3, 2, false}, {-1, 1, false}};
  Write(ListBytes(3, 100));
  const ReceiverFile file("Fax1");
  const ReceiverRecords memory(ListBytes(3, 100));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.count));
    for (const ReceiverSource* source :
         {static_cast<const ReceiverSource*>(&file), static_cast<const ReceiverSource*>(&memory)}) {
      const std::optional<ReceiverRows> rows = source->Read(3, c.first, c.count);
      ASSERT_EQ(rows.has_value(), c.yields);
      if (!rows) continue;
      EXPECT_EQ(rows->first(), c.first);
      EXPECT_EQ(rows->count(), c.count);
      for (std::int32_t number = c.first; number < c.first + c.count; ++number) {
        EXPECT_EQ(ReadField(rows->Record(number), party::kEntry2726),
                  mctest::NumberedName("R", number));
        EXPECT_EQ(ReadField(rows->Record(number), party::kEntry2730),
                  mctest::NumberedName("F", number));
      }
    }
  }
}

// A page reads the list's size and its own records: a large list costs a page no more than a
// small one.
TEST_F(ReceiverListTest, ReadsOnlyTheRecordsAskedForAtTheirPlace) {
  Write(ListBytes(5000));
  const ReceiverFile file("Fax1");
  ReadCounter counter(plat::Current());
  plat::ScopedPlatform scoped(counter);

  const std::optional<ReceiverRows> own = file.Read(5000, 4321, 1);
  ASSERT_TRUE(own);
  EXPECT_EQ(ReadField(own->Record(4321), party::kEntry2726), "R4321");
  EXPECT_EQ(counter.bytes_read, kPartyRecordSize);
  EXPECT_EQ(counter.seeks, std::vector<long>{4320 * static_cast<long>(kPartyRecordSize)});

  counter.bytes_read = 0;
  counter.seeks.clear();
  ASSERT_TRUE(file.Read(5000, 1, 0));
  EXPECT_EQ(counter.bytes_read, 0u);
  EXPECT_TRUE(counter.seeks.empty());
}

// A file whose reads or seek go wrong gives nothing rather than a part or another receiver's
// records: a read that ends early (the file shrank after its size was taken) or fails, a read
// that says it gave more than was asked, a seek that fails.
TEST_F(ReceiverListTest, AReadOrSeekThatGoesWrongGivesNothing) {
  enum class Fault { kShortRead, kShortFailedRead, kReadSaysMore, kSeekFails };
  class Faulty : public plat::PlatformWrapper {
   public:
    using PlatformWrapper::PlatformWrapper;
    plat::BOOL ReadFile(plat::HANDLE file, void* buffer, plat::DWORD to_read, plat::DWORD* read,
                        void* overlapped) override {
      switch (fault) {
        case Fault::kShortRead:
        case Fault::kShortFailedRead: {
          const plat::BOOL ok =
              target().ReadFile(file, buffer, to_read > 1 ? to_read - 1 : 0, read, overlapped);
          return fault == Fault::kShortRead ? ok : plat::FALSE;
        }
        case Fault::kReadSaysMore: {
          const plat::BOOL ok = target().ReadFile(file, buffer, to_read, read, overlapped);
          if (read != nullptr) *read += 1;
          return ok;
        }
        case Fault::kSeekFails:
          break;
      }
      return target().ReadFile(file, buffer, to_read, read, overlapped);
    }
    plat::DWORD SetFilePointer(plat::HANDLE file, plat::LONG distance, plat::LONG* high,
                               plat::DWORD method) override {
      if (fault != Fault::kSeekFails) return target().SetFilePointer(file, distance, high, method);
      target().SetLastError(6);  // ERROR_INVALID_HANDLE
      return 0xFFFFFFFFu;        // INVALID_SET_FILE_POINTER; the file stays where it was
    }
    Fault fault = Fault::kShortRead;
  };
  struct Case {
    const char* what;
    Fault fault;
  };
  const Case cases[] = {
      {"a read that ends early", Fault::kShortRead},
      {"a read that ends early and fails", Fault::kShortFailedRead},
      {"a read that says it read one byte more", Fault::kReadSaysMore},
      {"a seek that fails", Fault::kSeekFails},
  };
  Write(ListBytes(3));
  const ReceiverFile file("Fax1");
  Faulty faulty(plat::Current());
  plat::ScopedPlatform scoped(faulty);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    faulty.fault = c.fault;
    EXPECT_FALSE(file.Read(3, 3, 1));
    EXPECT_FALSE(file.Read(3, 2, 2));
    EXPECT_FALSE(file.Read(3, 1, 3));
  }
}

TEST_F(ReceiverListTest, APrinterNameWithSeparatorsFindsItsStemmedFile) {
  Write(ListBytes(2), "Office_Fax_2__srv");
  EXPECT_TRUE(ReceiverFile("Office/Fax:2\\\\srv").Read(2, 1, 2));
  EXPECT_FALSE(ReceiverFile("Office").Read(2, 1, 2));
  // A name whose path cannot be formed reads nothing.
  EXPECT_FALSE(ReceiverFile(std::string(300, 'F')).Read(0, 1, 0));
}

TEST_F(ReceiverListTest, EachReadTakesTheFileAsItIsNow) {
  const ReceiverFile file("Fax1");
  Write(ListBytes(1));
  ASSERT_TRUE(file.Read(1, 1, 1));
  Write(ListBytes(2));
  EXPECT_FALSE(file.Read(1, 1, 1));
  const std::optional<ReceiverRows> rows = file.Read(2, 2, 1);
  ASSERT_TRUE(rows);
  EXPECT_EQ(ReadField(rows->Record(2), party::kEntry2726), "R2");
}

}  // namespace
}  // namespace mc
