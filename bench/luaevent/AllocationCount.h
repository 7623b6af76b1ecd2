#pragma once
// Heap allocations of the process through operator new, counted by its replacement.
#include <cstddef>

namespace bench {
std::size_t AllocationCount();
}
