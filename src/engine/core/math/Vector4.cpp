#include "engine/core/math/Vector4.h"

#include <cstdio>
#include <stdexcept>

namespace engine {

float Vector4::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Vector4 index");
    }
}

float& Vector4::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Vector4 index");
    }
}

std::string Vector4::ToString() const {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
    return buffer;
}

Vector4 Vector4::Normalize(const Vector4& v) {
    const float length = v.magnitude();
    return length > kVectorNormalizeEpsilon ? v / length : zero;
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 diff = target - current;
    const float sqrDistance = diff.sqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + diff / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    const float sqrLength = b.sqrMagnitude();
    if (sqrLength < Mathf::Epsilon) return zero;
    return b * (Dot(a, b) / sqrLength);
}

}  // namespace engine
