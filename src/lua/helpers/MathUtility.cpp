/*
 * Tests integer rectangles for overlap and 3D segments for a crossing, with no state between
 * calls. The segment test runs its rejections first and computes the crossing point only once they
 * have all passed.
 */
#include "lua/helpers/MathUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace CV::Utility {

using engine::Vector3;

bool MathUtility::IsRectOverlap(const engine::RectInt& a, const engine::RectInt& b) {
    using I = std::int64_t;
    // With x 0, width 4 against x 4, width 2 the centres are 2 and 5; the distance 3 equals half
    // the summed widths, so this axis overlaps.
    const I dx = (I{a.x()} + I{a.width()} / 2) - (I{b.x()} + I{b.width()} / 2);
    const I dy = (I{a.y()} + I{a.height()} / 2) - (I{b.y()} + I{b.height()} / 2);
    const I hw = (I{a.width()} + I{b.width()}) / 2;
    const I hh = (I{a.height()} + I{b.height()}) / 2;
    return std::llabs(hh) >= std::llabs(dy) && std::llabs(hw) >= std::llabs(dx);
}

namespace {

bool BoundsOverlap(float a, float b, float c, float d) {
    return std::min(a, b) <= std::max(c, d) && std::min(c, d) <= std::max(a, b);
}

}  // namespace

bool MathUtility::IsLineIntersect(Vector3& intersectPos, const Vector3& a, const Vector3& b, const Vector3& c,
                                  const Vector3& d) {
    // The output is cleared before the points are read, so intersectPos must not refer to one of
    // them.
    intersectPos = Vector3::zero;
    const Vector3 ab = b - a, cd = d - c, ca = a - c;
    // The triple product is the volume spanned by the three vectors, which is zero when they share
    // a plane.
    if (std::fabs(Vector3::Dot(ab, Vector3::Cross(ca, cd))) > 1e-6f) return false;  // not in one plane
    const Vector3 abXcd = Vector3::Cross(ab, cd);
    // Also the divisor of s below, so the parallel check has to come first.
    const float cross2 = abXcd.sqrMagnitude();
    if (cross2 <= 1e-6f) return false;  // parallel
    if (!BoundsOverlap(a.x, b.x, c.x, d.x) || !BoundsOverlap(a.y, b.y, c.y, d.y) || !BoundsOverlap(a.z, b.z, c.z, d.z))
        return false;
    const Vector3 ac = c - a, ad = d - a;
    // The two cross products point opposite ways only when c and d lie on different sides of a-b;
    // an end point on the line gives 0 and is refused.
    if (Vector3::Dot(Vector3::Cross(ab, ac), Vector3::Cross(ab, ad)) >= 0.0f) return false;  // c, d on one side
    const Vector3 cb = b - c;
    if (Vector3::Dot(Vector3::Cross(ca, cd), Vector3::Cross(cb, cd)) >= 0.0f) return false;  // a, b on one side
    // Solves (a + ab * s - c) x cd = 0 for s. For a (0,0,0), b (2,0,0), c (1,-1,0), d (1,1,0) this
    // is 8 / 16 = 0.5, the point (1,0,0).
    const float s = Vector3::Dot(Vector3::Cross(c - a, cd), abXcd) / cross2;
    intersectPos = a + ab * s;
    return true;
}

}  // namespace CV::Utility
