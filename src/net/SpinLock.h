#pragma once
#include <mutex>

namespace Kestrune {

// The pipes' critical sections are a few copies long: a contended caller spins briefly
// rather than sleeping in the kernel and paying for a wake-up on every unlock.
inline std::unique_lock<std::mutex> Acquire(std::mutex& mutex) {
    for (int spin = 0; spin < 2048; ++spin) {
        if (mutex.try_lock()) return std::unique_lock<std::mutex>(mutex, std::adopt_lock);
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    return std::unique_lock<std::mutex>(mutex);
}

}  // namespace Kestrune
