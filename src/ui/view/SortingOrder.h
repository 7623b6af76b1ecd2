#pragma once
// Sorting orders are ints that content and scripts may set anywhere in the int range: sums
// of them stop at the range's ends instead of wrapping.
#include <limits>

namespace CV::UISystem {

inline int AddOrders(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace CV::UISystem
