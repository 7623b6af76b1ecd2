/*
 * Checks 4x4 matrices: storage order, composing and inverting transforms, and the projection and
 * look-at builders. Matrices act on column vectors, so in a product the rightmost factor applies
 * first: scale, then rotation, then translation. Several tests run over one shared list of poses
 * and compare the matrix result with the same work done by position, rotation and scale.
 * Tolerances are set per check, as large translations lose more digits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/math/Math.h"

namespace engine {
namespace {

template <typename T>
::testing::AssertionResult Same(const T& got, const T& want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.ToString() << " != " << want.ToString();
}

::testing::AssertionResult Near(const Vector3& got, const Vector3& want, float tolerance) {
    if ((got - want).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.ToString() << " != " << want.ToString();
}

// Element by element: float products of large translations carry errors of a few 1e-5.
::testing::AssertionResult NearMatrix(const Matrix4x4& got, const Matrix4x4& want, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(got.m[i] - want.m[i]) > tolerance) {
            return ::testing::AssertionFailure() << "element " << i << ": " << got.ToString() << " != " << want.ToString();
        }
    }
    return ::testing::AssertionSuccess();
}

struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Covers the identity, a plain turn, uneven scales, large offsets and a negative scale. A pose
// added here is run by the TRS, inverse and read-back tests alike.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, -45, 170}, {2, 3, 0.5f}},
    {{100, -200, 300}, {89, 10, 0}, {0.1f, 10, 1}},
    {{0, 1, 0}, {15, 25, 35}, {-1, 2, 2}},  // mirrored
};

TEST(MathMatrix, ColumnMajorLayout) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // An element sits at m[row + 4 * column], which puts the translation, column 3, at 12 to 14.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t.m03(), 1.0f);
    EXPECT_EQ(t.m13(), 2.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    EXPECT_TRUE(Same(t.GetColumn(3), Vector4(1, 2, 3, 1)));
    EXPECT_TRUE(Same(t.GetRow(0), Vector4(1, 0, 0, 1)));
    Matrix4x4 m = Matrix4x4::identity;
    m.SetColumn(1, {5, 6, 7, 8});
    EXPECT_EQ(m.m[4], 5.0f);
    // Row 2 of column 1 is m[2 + 4] = m[6], the third value set above.
    EXPECT_EQ(m.m21(), 7.0f);
    m.SetRow(3, {0, 0, 0, 2});
    EXPECT_EQ(m.m31(), 0.0f);
    EXPECT_EQ(m.m33(), 2.0f);
    // The named accessor returns a reference, so the write shows up at index 4.
    m.m01() = 9;
    EXPECT_EQ(m[4], 9.0f);
    EXPECT_THROW(m.GetColumn(4), std::out_of_range);
    EXPECT_THROW(m.GetRow(-1), std::out_of_range);
    EXPECT_THROW(m[16], std::out_of_range);
}

TEST(MathMatrix, TrsTransformsPointsAndVectors) {
    for (const auto& pose : kPoses) {
        const Quaternion rotation = Quaternion::Euler(pose.euler);
        const Matrix4x4 trs = Matrix4x4::TRS(pose.position, rotation, pose.scale);
        const Vector3 p(0.3f, -2, 5);
        const Vector3 want = pose.position + rotation * Vector3::Scale(pose.scale, p);
        EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), want, 1e-4f));
        EXPECT_TRUE(Near(trs.MultiplyPoint(p), want, 1e-4f));
        // A vector has no place, so position is left out; scale and rotation still apply.
        EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(pose.scale, p), 1e-4f));
        const Vector4 asColumn = trs * Vector4(p.x, p.y, p.z, 1);
        // Near takes a Vector3, so w is dropped here and checked on its own below.
        EXPECT_TRUE(Near(asColumn, want, 1e-4f));
        EXPECT_FLOAT_EQ(asColumn.w, 1.0f);
        EXPECT_TRUE(Same(trs, Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(rotation) *
                                  Matrix4x4::Scale(pose.scale)));
        // A rotation has determinant 1 and leaves the product of the scales; the mirrored pose
        // gives -1 * 2 * 2 = -4.
        EXPECT_NEAR(trs.determinant(), pose.scale.x * pose.scale.y * pose.scale.z, 1e-4f);
    }
}

TEST(MathMatrix, InverseUndoesTrs) {
    for (const auto& pose : kPoses) {
        const Matrix4x4 trs = Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
        const Matrix4x4 inverse = trs.inverse();
        EXPECT_TRUE(NearMatrix(inverse * trs, Matrix4x4::identity, 1e-4f)) << pose.position.ToString();
        EXPECT_TRUE(NearMatrix(trs * inverse, Matrix4x4::identity, 1e-4f)) << pose.position.ToString();
        const Vector3 p(4, 5, 6);
        // Two multiplications in a row add up their errors, hence the looser tolerance.
        EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p, 1e-3f));
        EXPECT_TRUE(Same(Matrix4x4::Inverse(trs), inverse));
    }
    // A singular matrix has no inverse.
    EXPECT_TRUE(Same(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero));
    EXPECT_EQ(Matrix4x4::zero.determinant(), 0.0f);
}

TEST(MathMatrix, RotationAndScaleComeBackOut) {
    for (const auto& pose : kPoses) {
        const Quaternion rotation = Quaternion::Euler(pose.euler);
        const Matrix4x4 trs = Matrix4x4::TRS(pose.position, rotation, pose.scale);
        // The mirrored pose must give its minus sign back on x, where it was put, and not on
        // another axis.
        EXPECT_TRUE(Near(trs.lossyScale(), pose.scale, 1e-4f)) << pose.euler.ToString();
        EXPECT_TRUE(Same(trs.rotation(), rotation)) << pose.euler.ToString();
        EXPECT_TRUE(Same(trs.GetPosition(), pose.position));
    }
}

TEST(MathMatrix, TransposeAndIdentity) {
    const Matrix4x4 m(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16));
    const Matrix4x4 t = m.transpose();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), m(c, r));
    }
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    EXPECT_FALSE(m.isIdentity());
    EXPECT_TRUE(Same(Matrix4x4::identity * m, m));
    EXPECT_TRUE(Same(Matrix4x4(), Matrix4x4::zero));
}

TEST(MathMatrix, PerspectiveMapsTheDepthRangeToClipSpace) {
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    // The camera looks down -z in view space: the near plane maps to -1, the far plane to +1.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -1}), {0, 0, -1}, 1e-5f));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -100}), {0, 0, 1}, 1e-4f));
    // 90 degrees vertically: the top edge at the near plane is y = 1; the aspect halves x.
    EXPECT_TRUE(Near(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}, 1e-5f));
    // At depth 10 the half height is 10 and the half width 20, so the point lies on the left and
    // bottom edges.
    EXPECT_TRUE(Near(p.MultiplyPoint({-20, -10, -10}), {-1, -1, p.MultiplyPoint({0, 0, -10}).z}, 1e-4f));
    const Vector4 clip = p * Vector4(0, 0, -10, 1);
    // w carries the depth, -z = 10, which MultiplyPoint then divides by.
    EXPECT_FLOAT_EQ(clip.w, 10.0f);
}

TEST(MathMatrix, OrthoMapsTheBoxToTheUnitCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, -0.5f}), {-1, -1, -1}, 1e-5f));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, -10}), {1, 1, 1}, 1e-5f));
    // The middle depth is (0.5 + 10) / 2 = 5.25 and maps to 0.
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -5.25f}), {0, 0, 0}, 1e-5f));
}

TEST(MathMatrix, LookAtPlacesAnObjectFacingTheTarget) {
    const Vector3 from(1, 2, 3), to(4, 2, 7);
    const Matrix4x4 look = Matrix4x4::LookAt(from, to, Vector3::up);
    EXPECT_TRUE(Same(look.GetPosition(), from));
    EXPECT_TRUE(Same(look.MultiplyVector(Vector3::forward), (to - from).normalized()));
    // Both points have the same height, so up is already at right angles to the view and stays
    // unchanged.
    EXPECT_TRUE(Same(look.MultiplyVector(Vector3::up), Vector3::up));
    // The offset (3, 0, 4) has length 5, so five units forward land on the target.
    EXPECT_TRUE(Same(look.MultiplyPoint3x4(Vector3::forward * 5), to));
}

}  // namespace
}  // namespace engine
