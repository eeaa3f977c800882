#pragma once
// Counts every allocation of the process: a benchmark includes this in its one source file
// and reads `g_allocations` around what it measures. To find where they come from, a
// benchmark sets `g_trace_allocations` around what it measures and calls
// `print_allocation_sites` at the end: the call stacks of the allocations made meanwhile,
// most frequent first, as offsets into their binaries (for `addr2line -Cfi -e BINARY`).
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <execinfo.h>

inline std::atomic<long> g_allocations{0};
inline std::atomic<bool> g_trace_allocations{false};
// Set: only the first allocation after each store of `g_trace_allocations` is recorded
// (what makes a frame allocate at all, when that matters more than how often).
inline bool g_trace_first_only = false;

namespace allocation_sites {

constexpr int kDepth = 14;
constexpr int kSites = 4096;
struct Site {
    void* frames[kDepth];
    int depth;
    long count;
};
inline Site g_sites[kSites];
inline int g_used = 0;
inline thread_local bool t_inside = false;

[[gnu::noinline]] inline void record() {
    if (t_inside) return;
    t_inside = true;
    void* frames[kDepth + 2];
    const int n = backtrace(frames, kDepth + 2) - 2;  // this and operator new left out
    for (int i = 0; i < g_used; ++i) {
        Site& s = g_sites[i];
        bool same = s.depth == n;
        for (int k = 0; same && k < n; ++k) same = s.frames[k] == frames[k + 2];
        if (same) {
            ++s.count;
            t_inside = false;
            return;
        }
    }
    if (g_used < kSites && n > 0) {
        Site& s = g_sites[g_used++];
        s.depth = n;
        s.count = 1;
        for (int k = 0; k < n; ++k) s.frames[k] = frames[k + 2];
    }
    t_inside = false;
}

}  // namespace allocation_sites

inline void print_allocation_sites(int most) {
    using allocation_sites::g_sites;
    using allocation_sites::g_used;
    allocation_sites::t_inside = true;
    for (int shown = 0; shown < most; ++shown) {
        int best = -1;
        for (int i = 0; i < g_used; ++i)
            if (g_sites[i].count > 0 && (best < 0 || g_sites[i].count > g_sites[best].count)) best = i;
        if (best < 0) break;
        std::fprintf(stderr, "%ld allocations:\n", g_sites[best].count);
        for (int k = 0; k < g_sites[best].depth; ++k) {
            Dl_info info{};
            void* at = g_sites[best].frames[k];
            if (dladdr(at, &info) && info.dli_fname)
                std::fprintf(stderr, "  %s 0x%lx\n", info.dli_fname,
                             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(at) -
                                                        reinterpret_cast<uintptr_t>(info.dli_fbase) - 1));
        }
        g_sites[best].count = -g_sites[best].count;
    }
    for (int i = 0; i < g_used; ++i)
        if (g_sites[i].count < 0) g_sites[i].count = -g_sites[i].count;
    allocation_sites::t_inside = false;
}

// GCC takes the replaced operators' malloc/free for a mismatch with new/delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace_allocations.load(std::memory_order_relaxed)) {
        allocation_sites::record();
        if (g_trace_first_only) g_trace_allocations.store(false, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The no-throw forms too (temporary buffers of the sorts use them): every block that the
// deletes below free came from malloc, as the address sanitizer checks.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
