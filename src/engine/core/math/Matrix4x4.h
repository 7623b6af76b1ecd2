#pragma once
#include <string>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

namespace engine {

// 4x4 float matrix stored column by column: element (row r, column c) is m[c * 4 + r].
// Points are columns multiplied on the right: M * v.
struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
                        const Vector4& column3)
        : m{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
            column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w} {}

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    // Element by flat column-major index; throws std::out_of_range outside 0..15.
    float operator[](int index) const;
    float& operator[](int index);

    // m<row><column>.
    constexpr float m00() const { return m[0]; }
    constexpr float m10() const { return m[1]; }
    constexpr float m20() const { return m[2]; }
    constexpr float m30() const { return m[3]; }
    constexpr float m01() const { return m[4]; }
    constexpr float m11() const { return m[5]; }
    constexpr float m21() const { return m[6]; }
    constexpr float m31() const { return m[7]; }
    constexpr float m02() const { return m[8]; }
    constexpr float m12() const { return m[9]; }
    constexpr float m22() const { return m[10]; }
    constexpr float m32() const { return m[11]; }
    constexpr float m03() const { return m[12]; }
    constexpr float m13() const { return m[13]; }
    constexpr float m23() const { return m[14]; }
    constexpr float m33() const { return m[15]; }
    constexpr float& m00() { return m[0]; }
    constexpr float& m10() { return m[1]; }
    constexpr float& m20() { return m[2]; }
    constexpr float& m30() { return m[3]; }
    constexpr float& m01() { return m[4]; }
    constexpr float& m11() { return m[5]; }
    constexpr float& m21() { return m[6]; }
    constexpr float& m31() { return m[7]; }
    constexpr float& m02() { return m[8]; }
    constexpr float& m12() { return m[9]; }
    constexpr float& m22() { return m[10]; }
    constexpr float& m32() { return m[11]; }
    constexpr float& m03() { return m[12]; }
    constexpr float& m13() { return m[13]; }
    constexpr float& m23() { return m[14]; }
    constexpr float& m33() { return m[15]; }

    // Index 0..3; throw std::out_of_range otherwise.
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // A singular matrix has no inverse and gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;
    // The rotation part with scale removed (a mirrored matrix has its x axis flipped back).
    Quaternion rotation() const;
    // Column lengths; x is negative when the matrix mirrors.
    Vector3 lossyScale() const;
    std::string ToString() const;

    // Full transform with the perspective divide (skipped when w is 0).
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform: the bottom row is taken as (0, 0, 0, 1).
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Direction: the upper 3x3 only.
    Vector3 MultiplyVector(const Vector3& vector) const;

    static Matrix4x4 Inverse(const Matrix4x4& matrix) { return matrix.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& matrix) { return matrix.transpose(); }
    static float Determinant(const Matrix4x4& matrix) { return matrix.determinant(); }
    // Translation * Rotation * Scale.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& position);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // Clip-space projection with depth mapped to -1..1; fov is the vertical angle in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world matrix of an object at from whose +z faces to.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
    // Column by column with the approximate Vector4 rule.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0),
                                               Vector4(0, 0, 0, 1)};
inline constexpr Matrix4x4 Matrix4x4::zero{};

}  // namespace engine
