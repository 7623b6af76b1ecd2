/*
 * Replaces the global operator new and delete so that heap requests made through them are counted,
 * while malloc and free do the work. The plain, array and nothrow forms of new all end in
 * Allocate, which raises one shared counter. The counter never goes down on a delete, so a caller
 * measures a stretch of code by the difference of two reads. Memory taken straight from malloc
 * isn't counted.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

namespace {
std::atomic<std::size_t> s_Count{0};

void* Allocate(std::size_t size) {
    // Relaxed order is enough because the count guards no other data. A request that then fails is
    // counted too.
    s_Count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void Release(void* p) { std::free(p); }
}  // namespace

std::size_t AllocationCount() { return s_Count.load(std::memory_order_relaxed); }

}  // namespace bench

void* operator new(std::size_t size) { return bench::Allocate(size); }
void* operator new[](std::size_t size) { return bench::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // This form must report failure as null; an exception leaving a noexcept function would end
    // the program.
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
