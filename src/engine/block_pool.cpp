#include "engine/block_pool.h"

#include <new>

namespace engine::detail {

namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB

struct FreeBlock {
    FreeBlock* next;
};

// One list per size class; the blocks themselves hold the links. What a thread gave back
// is freed when the thread ends.
struct FreeLists {
    FreeBlock* heads[kClasses] = {};
    ~FreeLists() {
        for (FreeBlock*& head : heads)
            while (FreeBlock* b = head) {
                head = b->next;
                ::operator delete(b);
            }
    }
};
thread_local FreeLists t_lists;

std::size_t class_of(std::size_t size) { return (size + kStep - 1) / kStep; }  // 1..kClasses when pooled

}  // namespace

void* block_allocate(std::size_t size) {
    const std::size_t c = class_of(size);
    if (c == 0 || c > kClasses) return ::operator new(size);
    if (FreeBlock* b = t_lists.heads[c - 1]) {
        t_lists.heads[c - 1] = b->next;
        return b;
    }
    return ::operator new(c * kStep);
}

void block_free(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = class_of(size);
    if (c == 0 || c > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = t_lists.heads[c - 1];
    t_lists.heads[c - 1] = b;
}

}  // namespace engine::detail
