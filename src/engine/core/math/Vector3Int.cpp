/*
 * Supplies the integer vector's checked indexing and text form; both indexers share one switch, so
 * an index outside 0 to 2 throws from either.
 */
#include "engine/core/math/Vector3Int.h"

#include <stdexcept>

namespace engine {

int& Vector3Int::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Invalid Vector3Int index");
    }
}

// The cast only serves to reach that switch; the component comes back by value, so the const
// vector stays unchanged.
int Vector3Int::operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }

std::string Vector3Int::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

}  // namespace engine
