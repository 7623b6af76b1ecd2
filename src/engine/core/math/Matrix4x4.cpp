/*
 * Builds, combines, inverts and takes apart 4x4 transforms held in one flat column-major array, so
 * translation sits in m[12..14]. The factories fill a fresh matrix, the products chain matrices
 * with the right-hand factor acting first, and the Multiply functions carry points or directions
 * through the result. lossyScale and rotation read a transform back into parts and agree on where
 * a mirror is recorded. Only the setters and the writable operator[] change an existing matrix.
 */
#include "engine/core/math/Matrix4x4.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

// Runs before an element is touched, so a setter given a bad index leaves the matrix unchanged.
// operator() does not come through here and has no range test.
void CheckIndex(int index, int count, const char* what) {
    if (index < 0 || index >= count) throw std::out_of_range(what);
}

}  // namespace

float Matrix4x4::operator[](int index) const {
    CheckIndex(index, 16, "Invalid Matrix4x4 index");
    return m[index];
}

float& Matrix4x4::operator[](int index) {
    CheckIndex(index, 16, "Invalid Matrix4x4 index");
    return m[index];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index, 4, "Invalid Matrix4x4 column");
    const float* c = m + index * 4;
    return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index, 4, "Invalid Matrix4x4 row");
    // A row is spread through the array with a stride of four: row 1 is m[1], m[5], m[9], m[13].
    return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    CheckIndex(index, 4, "Invalid Matrix4x4 column");
    float* c = m + index * 4;
    c[0] = column.x, c[1] = column.y, c[2] = column.z, c[3] = column.w;
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    CheckIndex(index, 4, "Invalid Matrix4x4 row");
    m[index] = row.x, m[4 + index] = row.y, m[8 + index] = row.z, m[12 + index] = row.w;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactors in double: float loses too much on nearly singular transforms.
    double a[16];
    for (int i = 0; i < 16; ++i) a[i] = m[i];
    double inv[16];
    // inv collects signed 3x3 minors, already transposed and in the same column-major order as a,
    // but not yet divided by the determinant. For Scale(2, 4, 5) inv[0] is 4 * 5 * 1 = 20, and
    // dividing by the determinant 40 gives 0.5.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, whose cofactors already stand in the first row of inv.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Only an exact zero counts as singular, so a tiny determinant still yields an inverse with
    // large entries. NaN or infinite elements also end here.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) result.m[i] = static_cast<float>(inv[i] / det);
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) result(r, c) = (*this)(c, r);
    }
    return result;
}

// c0 to c3 are the cofactors that inverse() keeps in inv[0], inv[4], inv[8] and inv[12]. Casting
// the first factor makes each whole product double. The result is narrowed to float, so it can be
// 0 for a matrix inverse() still handles: a uniform scale of 1e-16 gives 1e-48, too small for a
// float.
float Matrix4x4::determinant() const {
    const auto& a = m;
    const double c0 = double(a[5]) * a[10] * a[15] - double(a[5]) * a[11] * a[14] - double(a[9]) * a[6] * a[15] +
                      double(a[9]) * a[7] * a[14] + double(a[13]) * a[6] * a[11] - double(a[13]) * a[7] * a[10];
    const double c1 = -double(a[4]) * a[10] * a[15] + double(a[4]) * a[11] * a[14] + double(a[8]) * a[6] * a[15] -
                      double(a[8]) * a[7] * a[14] - double(a[12]) * a[6] * a[11] + double(a[12]) * a[7] * a[10];
    const double c2 = double(a[4]) * a[9] * a[15] - double(a[4]) * a[11] * a[13] - double(a[8]) * a[5] * a[15] +
                      double(a[8]) * a[7] * a[13] + double(a[12]) * a[5] * a[11] - double(a[12]) * a[7] * a[9];
    const double c3 = -double(a[4]) * a[9] * a[14] + double(a[4]) * a[10] * a[13] + double(a[8]) * a[5] * a[14] -
                      double(a[8]) * a[6] * a[13] - double(a[12]) * a[5] * a[10] + double(a[12]) * a[6] * a[9];
    return static_cast<float>(a[0] * c0 + a[1] * c1 + a[2] * c2 + a[3] * c3);
}

// Compares exactly, unlike operator==, so one rounding step in an element makes this false.
bool Matrix4x4::isIdentity() const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != identity.m[i]) return false;
    }
    return true;
}

namespace {

// Determinant of the upper 3x3: negative for a mirroring transform.
float Determinant3x3(const Matrix4x4& a) {
    // Expands along the top row: Scale(1, -2, 3) gives 1 * (-2 * 3) = -6.
    return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
           a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
}

}  // namespace

Vector3 Matrix4x4::lossyScale() const {
    Vector3 scale{Vector3(GetColumn(0)).magnitude(), Vector3(GetColumn(1)).magnitude(),
                  Vector3(GetColumn(2)).magnitude()};
    // Lengths carry no sign, and the determinant tells only whether an odd number of axes is
    // mirrored, not which. Scale(1, -2, 3) therefore reads back as (-1, 2, 3), and Scale(-1, -1,
    // 1) as (1, 1, 1).
    if (Determinant3x3(*this) < 0.0f) scale.x = -scale.x;
    return scale;
}

// LookRotation normalises, so scale drops out. For Scale(1, -2, 3) this gives half a turn about z,
// which together with the lossyScale() of (-1, 2, 3) rebuilds the same matrix.
Quaternion Matrix4x4::rotation() const {
    const Vector3 up = GetColumn(1);
    const Vector3 forward = GetColumn(2);
    // The x column follows from up and forward, so a mirrored x needs no handling here.
    return Quaternion::LookRotation(forward, up);
}

std::string Matrix4x4::ToString() const {
    std::string text;
    char line[160];
    for (int r = 0; r < 4; ++r) {
        std::snprintf(line, sizeof line, "%.5f\t%.5f\t%.5f\t%.5f\n", (*this)(r, 0), (*this)(r, 1), (*this)(r, 2),
                      (*this)(r, 3));
        text += line;
    }
    return text;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector3 result{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                         m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    // w is 1 for an affine matrix. Under Perspective it is -z, so a point at z = -5 is divided by
    // 5.
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (w == 0.0f) return result;
    return result / w;
}

// Matches MultiplyPoint for matrices from TRS and saves the divide; with a Perspective matrix the
// two differ.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaving out m[12..14] keeps translation away from directions. Scale still applies, so a unit
// vector can change length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Needs a unit quaternion, since 1 - (yy + zz) gives a pure rotation only at length 1. For 90
// degrees about y, yy and wy are 1 and column 0 becomes (0, 0, -1), so +x turns to -z.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r(0, 0) = 1.0f - (yy + zz);
    r(1, 0) = xy + wz;
    r(2, 0) = xz - wy;
    r(0, 1) = xy - wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(2, 1) = yz + wx;
    r(0, 2) = xz + wy;
    r(1, 2) = yz - wx;
    r(2, 2) = 1.0f - (xx + yy);
    // The matrix starts as all zeros; without this a transformed point would get w = 0.
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& position) {
    Matrix4x4 r = identity;
    r.m[12] = position.x, r.m[13] = position.y, r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 r;
    r.m[0] = scale.x, r.m[5] = scale.y, r.m[10] = scale.z, r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling the columns equals multiplying by Scale on the right, so scale acts along the
    // object's own axes before the turn, without a full matrix product.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = position.x, r.m[13] = position.y, r.m[14] = position.z;
    return r;
}

// Visible points lie at negative z. With zNear 1 and zFar 3, r(2, 2) is -2 and r(2, 3) is -3: z =
// -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. aspect must not be 0, and zNear must differ
// from zFar.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    const float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = cotangent / aspect;
    r(1, 1) = cotangent;
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zNear * zFar / depth;
    r(3, 2) = -1.0f;
    return r;
}

// Maps each range linearly onto -1..1 and leaves w at 1: left 0 and right 10 give factor 0.2 and
// offset -1, so x = 10 lands on 1. Opposite bounds must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// Places an object rather than a camera view: in its local space the target lies on +z, whereas
// Perspective shows points at -z.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

// (a * b) * v equals a * (b * v). Building into r keeps both operands intact until the product is
// complete.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r(row, c) = a(row, 0) * b(0, c) + a(row, 1) * b(1, c) + a(row, 2) * b(2, c) + a(row, 3) * b(3, c);
        }
    }
    return r;
}

// Returns w undivided; an input w of 1 picks up translation and 0 ignores it.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c) {
        if (a.GetColumn(c) != b.GetColumn(c)) return false;
    }
    return true;
}

}  // namespace engine
