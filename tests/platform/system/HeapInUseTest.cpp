#include <cstddef>
#include <memory>

#include <gtest/gtest.h>

#include "platform/system/HeapInUse.h"

namespace octo {
namespace {

// A block the count must see while it is held and forget once it is freed, whichever allocator counts.
TEST(HeapInUse, CountsABlockWhileItIsHeld) {
    constexpr std::size_t kBlock = 4 << 20;
    const std::size_t before = HeapBytesInUse();
    auto block = std::make_unique<char[]>(kBlock);
    // Written through, so that the block is not optimised away.
    static_cast<volatile char*>(block.get())[kBlock - 1] = 1;
    const std::size_t held = HeapBytesInUse();
    block.reset();
    const std::size_t after = HeapBytesInUse();
    EXPECT_GE(held, before + kBlock);
    EXPECT_LT(after, held - kBlock / 2);
}

}  // namespace
}  // namespace octo
