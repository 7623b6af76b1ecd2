/*
 * Holds the float 4D vector's checked indexing, its two-decimal text form, and the length-based
 * operations, which forward to the vector_ops templates so that the header need not include them.
 */
#include "engine/core/math/Vector4.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/math/VectorOps.h"

namespace engine {

float& Vector4::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Vector4 index");
    }
}

float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

std::string Vector4::ToString() const {
    char buffer[160];
    // snprintf stops at the buffer's end and still terminates the string, so text beyond 159
    // characters, possible only with enormous components, is cut.
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
    return buffer;
}

Vector4 Vector4::Normalize(const Vector4& v) { return vector_ops::Normalize(v); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) { return vector_ops::Project(a, b); }

}  // namespace engine
