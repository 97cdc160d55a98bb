#include "platform/posix/kernel32/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/posix/base/last_error.h"

namespace {

namespace px = plat::posix;

TEST(HeapAlloc, ZeroesOnRequestAndGivesDistinctBlocksForZeroBytes) {
  const plat::HANDLE heap = px::GetProcessHeap();
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(px::GetProcessHeap(), heap);
  for (const std::size_t size : {std::size_t{1}, std::size_t{2004}, std::size_t{1} << 20}) {
    SCOPED_TRACE(size);
    // Dirty a block of this size first, so the zeroed one is likely to reuse its memory.
    void* dirty = px::HeapAlloc(heap, 0, size);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xAB, size);
    px::HeapFree(heap, 0, dirty);
    auto* block = static_cast<unsigned char*>(px::HeapAlloc(heap, plat::HEAP_ZERO_MEMORY, size));
    ASSERT_NE(block, nullptr);
    const std::vector<unsigned char> zeros(size, 0);
    EXPECT_EQ(std::memcmp(block, zeros.data(), size), 0);
    std::memset(block, 0xAB, size);  // the whole block is writable
    EXPECT_TRUE(px::HeapFree(heap, 0, block));
  }
  void* a = px::HeapAlloc(heap, 0, 0);
  void* b = px::HeapAlloc(heap, 0, 0);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(a, b);
  px::HeapFree(heap, 0, a);
  px::HeapFree(heap, 0, b);
  EXPECT_TRUE(px::HeapFree(heap, 0, nullptr));
}

TEST(HeapAlloc, FailsWithNullForImpossibleSizesAndForeignHeaps) {
  const plat::HANDLE heap = px::GetProcessHeap();
  EXPECT_EQ(px::HeapAlloc(heap, 0, SIZE_MAX), nullptr);
  EXPECT_EQ(px::LastError(), plat::ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(px::HeapAlloc(heap, plat::HEAP_ZERO_MEMORY, std::size_t{PTRDIFF_MAX} + 1), nullptr);
  int other = 0;
  EXPECT_EQ(px::HeapAlloc(&other, 0, 16), nullptr);
  EXPECT_EQ(px::LastError(), plat::ERROR_INVALID_HANDLE);
  EXPECT_FALSE(px::HeapFree(&other, 0, nullptr));
}

}  // namespace
