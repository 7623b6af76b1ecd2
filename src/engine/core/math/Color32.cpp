/*
 * Gives the byte colour its indexed access and its text form, which prints channels as 0..255
 * integers.
 */
#include "engine/core/math/Color32.h"

#include <stdexcept>

namespace engine {

std::uint8_t& Color32::operator[](int index) {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Invalid Color32 index");
    }
}

// Reuses the mutable overload's switch and its range check, returning a copy.
std::uint8_t Color32::operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

std::string Color32::ToString() const {
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           std::to_string(a) + ")";
}

}  // namespace engine
