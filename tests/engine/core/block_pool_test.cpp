// The block pool behind routine frames: a block given back is handed out again for a size of
// its class, never for a larger one, and big sizes pass through to the heap.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/block_pool.h"

namespace engine::test {
namespace {

TEST(BlockPool, ABlockGivenBackServesTheNextOfItsClassOnly) {
    void* a = detail::block_allocate(100);  // the 128-byte class
    std::memset(a, 0x5a, 128);              // the whole class is usable
    detail::block_free(a, 100);
    void* b = detail::block_allocate(120);
    EXPECT_EQ(b, a);
    detail::block_free(b, 120);
    void* bigger = detail::block_allocate(129);  // the next class: not that block
    EXPECT_NE(bigger, a);
    void* huge = detail::block_allocate(1 << 20);
    std::memset(huge, 0, 1 << 20);
    detail::block_free(huge, 1 << 20);
    detail::block_free(bigger, 129);
    void* again = detail::block_allocate(128);
    EXPECT_EQ(again, a);
    detail::block_free(again, 128);
}

}  // namespace
}  // namespace engine::test
