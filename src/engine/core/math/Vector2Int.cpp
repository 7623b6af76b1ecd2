/*
 * Supplies range-checked component access and text output for the integer vector.
 */
#include "engine/core/math/Vector2Int.h"

#include <stdexcept>

namespace engine {

int& Vector2Int::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Invalid Vector2Int index");
    }
}

// Shares the switch and its exception with the other overload; only a copy of the element is
// returned.
int Vector2Int::operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }

std::string Vector2Int::ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace engine
