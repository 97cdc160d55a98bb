// LoadReceiverList on the real backend in a private root: which files it takes, where it finds
// them, and the records it hands out by number.
#include "store/receiver_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "store/record_bytes.h"
#include "tests/support/job_file.h"
#include "tests/support/numbered_name.h"
#include "tests/support/temp_root.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

// `records` party records, receiver k named "R<k>" with the fax "F<k>", then `tail` bytes 0x5A.
std::vector<std::uint8_t> ListBytes(std::size_t records, std::size_t tail = 0) {
  std::vector<std::uint8_t> bytes(records * kPartyRecordSize + tail, 0x5A);
  for (std::size_t k = 0; k < records; ++k) {
    std::span<std::uint8_t> record =
        std::span(bytes).subspan(k * kPartyRecordSize, kPartyRecordSize);
    std::fill(record.begin(), record.end(), std::uint8_t{0});
    WriteText(record, party::kEntry2726, mctest::NumberedName("R", static_cast<long long>(k + 1)));
    WriteText(record, party::kEntry2730, mctest::NumberedName("F", static_cast<long long>(k + 1)));
  }
  return bytes;
}

class ReceiverListTest : public ::testing::Test {
 protected:
  void Write(const std::vector<std::uint8_t>& bytes, const std::string& stem = "Fax1") {
    mctest::WriteBytes(root_ / "AppData" / (stem + kReceiverListSuffix), bytes);
  }
  mctest::TempRoot root_;
};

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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(ListBytes(c.records, c.tail));
    const std::optional<ReceiverList> list = LoadReceiverList("Fax1", c.expected);
    ASSERT_EQ(list.has_value(), c.yields);
    if (list) {
      EXPECT_EQ(list->Count(), c.expected);
    }
  }
  fs::remove(root_ / "AppData" / "Fax1-ReceiverInfo.dat");
  EXPECT_FALSE(LoadReceiverList("Fax1", 0));
  EXPECT_FALSE(LoadReceiverList(nullptr, 0));
}

TEST_F(ReceiverListTest, RecordsByNumberAndNoneOutsideTheList) {
  Write(ListBytes(3, 100));
  const std::optional<ReceiverList> list = LoadReceiverList("Fax1", 3);
  ASSERT_TRUE(list);
  for (std::int32_t number = 1; number <= 3; ++number) {
    const auto record = list->Record(number);
    ASSERT_TRUE(record);
    EXPECT_EQ(ReadText(*record, party::kEntry2726), mctest::NumberedName("R", number));
    EXPECT_EQ(ReadText(*record, party::kEntry2730), mctest::NumberedName("F", number));
  }
  for (std::int32_t outside : {0, -1, 4, INT32_MAX, INT32_MIN}) {
    EXPECT_FALSE(list->Record(outside)) << outside;
  }
}

TEST_F(ReceiverListTest, APrinterNameWithSeparatorsFindsItsStemmedFile) {
  Write(ListBytes(2), "Office_Fax_2__srv");
  EXPECT_TRUE(LoadReceiverList("Office/Fax:2\\\\srv", 2));
  EXPECT_FALSE(LoadReceiverList("Office", 2));
}

TEST_F(ReceiverListTest, EachLoadReadsTheFileAsItIsNow) {
  Write(ListBytes(1));
  ASSERT_TRUE(LoadReceiverList("Fax1", 1));
  Write(ListBytes(2));
  EXPECT_FALSE(LoadReceiverList("Fax1", 1));
  const std::optional<ReceiverList> list = LoadReceiverList("Fax1", 2);
  ASSERT_TRUE(list);
  EXPECT_EQ(ReadText(*list->Record(2), party::kEntry2726), "R2");
}

}  // namespace
}  // namespace mc
