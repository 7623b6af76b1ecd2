/*
 * Converts rotations between quaternions, Euler angles, axis and angle, and pairs of directions,
 * and blends between them. Degenerate input mostly ends in the identity, either by an early return
 * or through Normalize. LookRotation builds a basis for FromBasis and falls back to FromToRotation
 * when up gives no side axis. Slerp and Lerp clamp t and pass on to their unclamped forms, while
 * RotateTowards turns an angle limit into a t for SlerpUnclamped.
 */
#include "engine/core/math/Quaternion.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Degrees in 0..360 (never 360 itself).
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    // Narrowing can round up: a double just below 360 becomes 360.0f.
    if (result >= 360.0f) result = 0.0f;
    return result;
}

// Quaternion of an orthonormal basis given as rows r[row][column].
Quaternion FromBasis(const double r[3][3]) {
    // The trace equals 4 * qw * qw - 1. Each branch takes its square root from a component that is
    // large enough to divide by: the identity has trace 3, s = 0.25 and qw = 1, while half a turn
    // about x has trace -1 and takes the next branch with s = 4 and qx = 1.
    const double trace = r[0][0] + r[1][1] + r[2][2];
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        const double s = 0.5 / std::sqrt(trace + 1.0);
        qw = 0.25 / s;
        qx = (r[2][1] - r[1][2]) * s;
        qy = (r[0][2] - r[2][0]) * s;
        qz = (r[1][0] - r[0][1]) * s;
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]);
        qw = (r[2][1] - r[1][2]) / s;
        qx = 0.25 * s;
        qy = (r[0][1] + r[1][0]) / s;
        qz = (r[0][2] + r[2][0]) / s;
    } else if (r[1][1] > r[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]);
        qw = (r[0][2] - r[2][0]) / s;
        qx = (r[0][1] + r[1][0]) / s;
        qy = 0.25 * s;
        qz = (r[1][2] + r[2][1]) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]);
        qw = (r[1][0] - r[0][1]) / s;
        qx = (r[0][2] + r[2][0]) / s;
        qy = (r[1][2] + r[2][1]) / s;
        qz = 0.25 * s;
    }
    return Quaternion::Normalize(Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                                            static_cast<float>(qw)));
}

}  // namespace

float& Quaternion::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Quaternion index");
    }
}

float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

std::string Quaternion::ToString() const {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
    return buffer;
}

// Each axis contributes a half-angle quaternion. Euler(0, 90, 0) leaves only cy and sy at about
// 0.7071, giving (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    const double hx = ex * kDeg2Rad * 0.5, hy = ey * kDeg2Rad * 0.5, hz = ez * kDeg2Rad * 0.5;
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    // qy * qx * qz written out.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (length < 1e-30) return Vector3::zero;
    const double qx = x / length, qy = y / length, qz = z / length, qw = w / length;
    // Rows of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r01 = 2.0 * (qx * qy - qw * qz);
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // In this rotation order r12 is -sin(x). Near x = 90 or 270 the terms used for y and z below
    // shrink towards 0, so those poles are handled apart.
    const double sinX = -r12;
    if (sinX > 0.999999) {
        // Looking straight down: y and z turn about the same axis, so z carries nothing.
        return {90.0f, WrapDegrees(std::atan2(r01, r00) * kRad2Deg), 0.0f};
    }
    // At this pole r01 is -sin(y + z), hence the minus sign; the returned y holds the sum of both
    // turns.
    if (sinX < -0.999999) {
        return {270.0f, WrapDegrees(std::atan2(-r01, r00) * kRad2Deg), 0.0f};
    }
    // asin yields x within -90..90 before wrapping, so angles may differ from those put in while
    // the rotation is the same: Euler(100, 0, 0) reads back as about (80, 180, 180).
    return {WrapDegrees(std::asin(sinX) * kRad2Deg), WrapDegrees(std::atan2(r02, r22) * kRad2Deg),
            WrapDegrees(std::atan2(r10, r11) * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const double length = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (length < kVectorNormalizeEpsilon) return identity;
    const double half = angle * kDeg2Rad * 0.5;
    // Dividing by the length here lets the axis have any length above the epsilon.
    const double s = std::sin(half) / length;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    // Rounding can push w slightly past 1, where acos would return NaN.
    const double qw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = static_cast<float>(2.0 * std::acos(qw) * kRad2Deg);
    const double s = std::sqrt(1.0 - qw * qw);
    // s is the sine of the half angle. Near 0 the turn is about 0 or 360 degrees, no axis can be
    // recovered, and the divisions below would blow up.
    if (s < 1e-6) {
        axis = Vector3::right;
        return;
    }
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = Vector3::Normalize(forward);
    if (f == Vector3::zero) return identity;
    // The cross product is as long as the sine of the angle between its inputs, so it needs
    // normalising; u does not, as f and r are perpendicular unit vectors.
    Vector3 r = Vector3::Normalize(Vector3::Cross(upwards, f));
    if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
    const Vector3 u = Vector3::Cross(f, r);
    const double basis[3][3] = {{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}};
    return FromBasis(basis);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 f = Vector3::Normalize(from);
    const Vector3 t = Vector3::Normalize(to);
    if (f == Vector3::zero || t == Vector3::zero) return identity;
    const float dot = Vector3::Dot(f, t);
    if (dot >= 1.0f - 1e-6f) return identity;
    if (dot <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to from.
        Vector3 axis = Vector3::Cross(Vector3::right, f);
        // The cross product with right vanishes when from lies along x, so up takes its place.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, f);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(f, t);
    // s is twice the cosine of the half angle, which avoids trigonometric calls. At a right angle
    // dot is 0 and s about 1.4142, so c / s has length 0.7071 and w is 0.7071. Near opposite
    // directions s would approach 0, hence the branch above.
    const float s = std::sqrt((1.0f + dot) * 2.0f);
    return Normalize(Quaternion(c.x / s, c.y / s, c.z / s, s * 0.5f));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqrLength = Dot(q, q);
    const Quaternion conjugate{-q.x, -q.y, -q.z, q.w};
    // A zero quaternion comes back as zeros instead of being divided by 0.
    if (sqrLength == 0.0f || sqrLength == 1.0f) return conjugate;
    return {conjugate.x / sqrLength, conjugate.y / sqrLength, conjugate.z / sqrLength, conjugate.w / sqrLength};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the angle. fabs treats q and -q as one rotation, and
    // Min keeps acos in range.
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // Unit quaternions closer than about 0.16 degrees count as equal.
    if (dot > 1.0f - kEqualityEpsilon) return 0.0f;
    return std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < Mathf::Epsilon) return identity;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double dot = Dot(a, b);
    double sign = 1.0;
    // Take the shorter way round.
    if (dot < 0.0) {
        dot = -dot;
        sign = -1.0;
    }
    double wa, wb;
    // For close rotations sinTheta nears 0, so linear weights stand in and the final Normalize
    // restores the length.
    if (dot > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(dot);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    wb *= sign;
    return Normalize(Quaternion(static_cast<float>(a.x * wa + b.x * wb), static_cast<float>(a.y * wa + b.y * wb),
                                static_cast<float>(a.z * wa + b.z * wb), static_cast<float>(a.w * wa + b.w * wb)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Costs less than Slerp, but the turning speed varies with t.
Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Normalize(Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by 0 below, and snaps to the target once Angle reports no difference.
    if (angle == 0.0f) return to;
    // With 90 degrees left and a step of 30, t is 1/3; the cap at 1 prevents overshooting.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
