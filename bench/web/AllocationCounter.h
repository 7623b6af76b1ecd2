#pragma once
// Live and peak heap bytes of the process, counted by the replaced global operator new.
#include <cstddef>

namespace bench {

std::size_t LiveHeapBytes();
std::size_t PeakHeapBytes();
// Starts a new peak from the bytes live now.
void ResetPeakHeapBytes();

}  // namespace bench
