/*
 * Holds the out-of-line parts of the float colour: indexed access, transfer-curve conversion and
 * text output.
 */
#include "engine/core/math/Color.h"

#include <cstdio>
#include <stdexcept>

namespace engine {

float& Color::operator[](int index) {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Invalid Color index");
    }
}

// Shares the switch of the mutable overload; the reference is only read, so const objects stay
// unchanged.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

std::string Color::ToString() const {
    char buffer[160];
    // snprintf limits the write to the buffer, so huge channel values shorten the text.
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buffer;
}

}  // namespace engine
