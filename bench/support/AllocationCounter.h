#pragma once
// Heap use of the process, counted by the replaced global operator new: live and peak bytes,
// and the number of allocations.
#include <cstddef>

namespace bench {

std::size_t LiveHeapBytes();
std::size_t PeakHeapBytes();
// Starts a new peak from the bytes live now.
void ResetPeakHeapBytes();
std::size_t AllocationCount();

}  // namespace bench
