#pragma once
// Small blocks handed out again once given back: the frames and shared states of routines,
// which a stage starts and ends all the time (each shot, each burning wreck). Blocks are
// kept per size class (64-byte steps up to 4 KiB) for the thread that made them; bigger ones
// come from the heap as usual.
#include <cstddef>
#include <memory>

namespace engine::detail {

void* block_allocate(std::size_t size);
void block_free(void* p, std::size_t size) noexcept;

// A standard allocator over the blocks, for allocate_shared.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U> BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(block_allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { block_free(p, n * sizeof(T)); }
    template <class U> bool operator==(const BlockAllocator<U>&) const { return true; }
};

}  // namespace engine::detail
