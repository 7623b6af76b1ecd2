/*
 * Replaces the global new and delete so that benchmarks can read how often and how much they
 * allocate. Allocate keeps the requested size in a header in front of the block, and Release steps
 * back to that header to lower the live total. The totals are atomics shared by all threads and
 * count requested bytes, without the headers.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

namespace {
std::atomic<std::size_t> s_Live{0};
std::atomic<std::size_t> s_Peak{0};
std::atomic<std::size_t> s_Count{0};
// Room for the size in front of each block, keeping the default alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
    void* raw = std::malloc(size + kHeader);
    if (!raw) throw std::bad_alloc();
    *static_cast<std::size_t*>(raw) = size;
    s_Count.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the old total, so size is added again to get the new one.
    std::size_t live = s_Live.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = s_Peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (live > peak && !s_Peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return static_cast<char*>(raw) + kHeader;
}

void Release(void* p) {
    // Deleting null is legal, and there is no header to read.
    if (!p) return;
    void* raw = static_cast<char*>(p) - kHeader;
    s_Live.fetch_sub(*static_cast<std::size_t*>(raw), std::memory_order_relaxed);
    std::free(raw);
}
}  // namespace

std::size_t LiveHeapBytes() { return s_Live.load(); }
std::size_t PeakHeapBytes() { return s_Peak.load(); }
// Restarts from the bytes still live, not from zero.
void ResetPeakHeapBytes() { s_Peak.store(s_Live.load()); }
std::size_t AllocationCount() { return s_Count.load(std::memory_order_relaxed); }

}  // namespace bench

void* operator new(std::size_t size) { return bench::Allocate(size); }
void* operator new[](std::size_t size) { return bench::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { bench::Release(p); }
void operator delete[](void* p) noexcept { bench::Release(p); }
void operator delete(void* p, std::size_t) noexcept { bench::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { bench::Release(p); }
