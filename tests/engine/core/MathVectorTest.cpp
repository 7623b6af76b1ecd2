/*
 * Checks the float and integer vector types: tolerant equality, normalising, angles, projection,
 * stepping towards a goal, conversions, indexing, text form and hashing. Float results are
 * compared through Same, which relies on the approximate operator== that the first test pins down,
 * so that test underlies the others. Integer vectors are compared exactly with EXPECT_EQ. Several
 * rows sit just on either side of a threshold, so changing a constant in the math code should make
 * one of them fail. The smoothing test ties the vector forms to the scalar Mathf::SmoothDamp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/math/Math.h"

namespace engine {
namespace {

// For the float vectors two values pass when they lie less than about 1e-5 apart, whatever their
// size. Large coordinates get no extra slack for rounding.
template <typename T>
::testing::AssertionResult Same(const T& got, const T& want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.ToString() << " != " << want.ToString();
}

TEST(MathVector, EqualityIsApproximateAtTheSquaredLengthBoundary) {
    // sqrt(9.9999994e-11) is just under 1e-5: a difference of 0.99e-5 is equal, 1.01e-5 is not.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 0.99e-5f, 2, 3));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1 + 1.01e-5f, 2, 3));
    EXPECT_TRUE(Vector3(0, 0, 0) != Vector3(0, 0, 1.01e-5f));
    EXPECT_TRUE(Vector2(5, 5) == Vector2(5, 5 + 0.7e-5f));
    // Each component differs by only 0.8e-5, but the squares add up to about 1.28e-10, over the
    // limit of about 1e-10. A test made per component would wrongly call these equal.
    EXPECT_FALSE(Vector2(5, 5) == Vector2(5 + 0.8e-5f, 5 + 0.8e-5f));
    EXPECT_TRUE(Vector4(1, 1, 1, 1) == Vector4(1, 1, 1, 1 + 0.99e-5f));
    EXPECT_FALSE(Vector4(1, 1, 1, 1) == Vector4(1, 1, 1, 1 + 1.01e-5f));
}

TEST(MathVector, NormaliseBelowTheThresholdGivesZero) {
    // The length threshold is 1e-5. A vector of length 1.1e-5 still becomes a unit vector, and one
    // of 0.9e-5 becomes zero, which avoids blowing up rounding noise into a direction.
    struct Case { Vector3 in; Vector3 want; };
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, 1.1e-5f, 0}, {0, 1, 0}},
        {{0, 0.9e-5f, 0}, Vector3::zero},
        {Vector3::zero, Vector3::zero},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Same(c.in.normalized(), c.want));
        // Normalize changes the vector in place and normalized returns a copy, so both have to
        // agree on each row, the zero ones included.
        Vector3 v = c.in;
        v.Normalize();
        EXPECT_TRUE(Same(v, c.want));
    }
    EXPECT_TRUE(Same(Vector2(0, 0.9e-5f).normalized(), Vector2::zero));
    EXPECT_TRUE(Same(Vector4(0, 0, 0, 2).normalized(), Vector4(0, 0, 0, 1)));
}

TEST(MathVector, LeftHandedAxes) {
    // The three products run through the axes in a cycle. Swapping the operands of a cross product
    // flips its sign, so a reversed formula would give back here instead of forward.
    EXPECT_TRUE(Same(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward));
    EXPECT_TRUE(Same(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
    EXPECT_TRUE(Same(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up));
    EXPECT_TRUE(Same(-Vector3::forward, Vector3::back));
    EXPECT_TRUE(Same(-Vector3::right, Vector3::left));
    EXPECT_TRUE(Same(-Vector3::up, Vector3::down));
}

TEST(MathVector, AnglesInDegrees) {
    // Lengths must not matter, as in the row with forward * 5. A zero vector gives 0, so callers
    // get a number and not NaN.
    struct Case { Vector3 from, to; float angle; };
    const Case cases[] = {
        {Vector3::right, Vector3::up, 90},
        {Vector3::right, Vector3::left, 180},
        {Vector3::right, {1, 1, 0}, 45},
        {Vector3::forward, Vector3::forward * 5, 0},
        {Vector3::zero, Vector3::up, 0},  // no direction, no angle
    };
    for (const auto& c : cases) EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
    // From right to forward turns clockwise about up when seen from above.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90, 1e-3f);
    // Swapping from and to flips the sign, and so would turning the axis around.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-3f);
    // In 2D counter-clockwise is positive: from right to up is +90.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90, 1e-3f);
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 0), Vector2(-1, 1)), 135, 1e-3f);
}

TEST(MathVector, ProjectionsAndReflection) {
    // The dot product is 8 and the squared length of the axis is 4, so the axis is scaled by 2 to
    // (0, 4, 0). The axis needn't be a unit vector.
    EXPECT_TRUE(Same(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0)));
    // A zero axis would mean dividing by zero; the projection is zero instead.
    EXPECT_TRUE(Same(Vector3::Project({3, 4, 5}, Vector3::zero), Vector3::zero));
    // What remains is the vector minus its part along the normal: (3, 4, 5) less (0, 4, 0).
    EXPECT_TRUE(Same(Vector3::ProjectOnPlane({3, 4, 5}, {0, 3, 0}), Vector3(3, 0, 5)));
    // The dot with the normal is -1, and taking away twice that times the normal adds (0, 2, 0).
    // The normals used here are unit vectors.
    EXPECT_TRUE(Same(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0)));
    EXPECT_TRUE(Same(Vector2::Reflect({1, -1}, Vector2::up), Vector2(1, 1)));
    EXPECT_TRUE(Same(Vector2::Project({2, 3}, {5, 0}), Vector2(2, 0)));
}

TEST(MathVector, ClampMoveAndLerp) {
    // A longer vector is shortened to the limit with its direction kept, and a shorter one is left
    // alone, never stretched.
    EXPECT_TRUE(Same(Vector3::ClampMagnitude({0, 10, 0}, 2), Vector3(0, 2, 0)));
    EXPECT_TRUE(Same(Vector3::ClampMagnitude({0, 1, 0}, 2), Vector3(0, 1, 0)));
    // MoveTowards stops on the target instead of passing it.
    EXPECT_TRUE(Same(Vector3::MoveTowards(Vector3::zero, {10, 0, 0}, 3), Vector3(3, 0, 0)));
    EXPECT_TRUE(Same(Vector3::MoveTowards(Vector3::zero, {10, 0, 0}, 30), Vector3(10, 0, 0)));
    EXPECT_TRUE(Same(Vector2::MoveTowards(Vector2::zero, {0, 4}, 1), Vector2(0, 1)));
    // Lerp clamps t to 0..1, so 1.5 ends on the goal and -1 on the start. The unclamped form goes
    // on to 15.
    EXPECT_TRUE(Same(Vector3::Lerp(Vector3::zero, {10, 0, 0}, 1.5f), Vector3(10, 0, 0)));
    EXPECT_TRUE(Same(Vector3::Lerp(Vector3::zero, {10, 0, 0}, -1), Vector3::zero));
    EXPECT_TRUE(Same(Vector3::LerpUnclamped(Vector3::zero, {10, 0, 0}, 1.5f), Vector3(15, 0, 0)));
    EXPECT_TRUE(Same(Vector3::Min({1, 5, -2}, {3, 0, -1}), Vector3(1, 0, -2)));
    EXPECT_TRUE(Same(Vector3::Max({1, 5, -2}, {3, 0, -1}), Vector3(3, 5, -1)));
    EXPECT_TRUE(Same(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12)));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5);
}

// One step along an axis is the scalar step (the speed limit not binding), in both vector
// sizes; a step past the goal stops on it with no velocity left.
TEST(MathVector, SmoothDampAlongAnAxisIsTheScalarStep) {
    // The parameter is taken by value, so V carries no const even when a constant axis is passed,
    // and velocity can be written to. One body thus serves Vector2 and Vector3.
    auto check = [](auto unit) {
        using V = decltype(unit);
        V velocity = V::zero;
        float scalarVelocity = 0;
        const V got = V::SmoothDamp(V::zero, unit * 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
        // The scalar call needs its own velocity, since SmoothDamp updates the one it is given.
        const float want = Mathf::SmoothDamp(0, 10, scalarVelocity, 0.3f, Mathf::Infinity, 0.02f);
        EXPECT_TRUE(Same(got, unit * want));
        EXPECT_NEAR(velocity.magnitude(), scalarVelocity, 1e-4f);

        // With speed 50 and the goal 1 away, the damping formula would land at about 1.29, so the
        // step has to be cut short at the goal.
        V fast = unit * 50;
        EXPECT_TRUE(Same(V::SmoothDamp(V::zero, unit, fast, 0.1f, Mathf::Infinity, 0.1f), unit));
        EXPECT_TRUE(Same(fast, V::zero));
    };
    check(Vector2::up);
    check(Vector3::forward);
}

TEST(MathVector, ConversionsAndIndexing) {
    // These conversions are implicit. Going up fills the new components with 0, w included, and
    // going down drops the last ones.
    const Vector3 fromTwo = Vector2(1, 2);
    EXPECT_TRUE(Same(fromTwo, Vector3(1, 2, 0)));
    const Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_TRUE(Same(fromThree, Vector2(1, 2)));
    const Vector4 fromThreeW = Vector3(1, 2, 3);
    EXPECT_TRUE(Same(fromThreeW, Vector4(1, 2, 3, 0)));
    const Vector3 fromFour = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(Same(fromFour, Vector3(1, 2, 3)));

    Vector3 v(1, 2, 3);
    // The writable index returns a reference, so the 7 lands in z and the sum becomes 10.
    v[2] = 7;
    EXPECT_EQ(v[0] + v[1] + v[2], 10);
    EXPECT_THROW(v[3], std::out_of_range);
    // A negative index must be rejected as well, not only one past the end.
    EXPECT_THROW(Vector2()[-1], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
    // The read-only index reads through the writable one.
    const Vector4 four(1, 2, 3, 4);
    EXPECT_EQ(four[3], 4);
    const Color32 bytes(1, 2, 3, 4);
    EXPECT_EQ(bytes[3], 4);
    EXPECT_THROW(bytes[4], std::out_of_range);
}

TEST(MathVector, ToStringHasTwoDecimals) {
    EXPECT_EQ(Vector3(1, -2.5f, 1.0f / 3).ToString(), "(1.00, -2.50, 0.33)");
    // 0.125 is exact in binary and so a true tie between 0.12 and 0.13. It goes to the even digit,
    // and a different formatting routine could print 0.13.
    EXPECT_EQ(Vector2(0.125f, 10).ToString(), "(0.12, 10.00)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
}

TEST(MathVectorInt, ArithmeticConversionsAndRounding) {
    EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, 4), Vector2Int(4, 6));
    EXPECT_EQ(Vector2Int(1, 2) * 3, Vector2Int(3, 6));
    EXPECT_EQ(-Vector3Int(1, -2, 3), Vector3Int(-1, 2, -3));
    // Integer division cuts towards zero, so -7 / 2 is -3, whereas flooring would give -4.
    EXPECT_EQ(Vector3Int(7, -7, 8) / 2, Vector3Int(3, -3, 4));
    EXPECT_EQ(Vector2Int(3, 4).sqrMagnitude(), 25);
    EXPECT_FLOAT_EQ(Vector2Int(3, 4).magnitude(), 5);
    const Vector2 asFloat = Vector2Int(3, -4);
    EXPECT_TRUE(Same(asFloat, Vector2(3, -4)));
    const Vector3 asFloat3 = Vector3Int(1, 2, 3);
    EXPECT_TRUE(Same(asFloat3, Vector3(1, 2, 3)));
    // Flooring takes -0.5 down to -1. A plain cast would give 0 and merge the cells on both sides
    // of the origin.
    EXPECT_EQ(Vector2Int::FloorToInt({-0.5f, 1.5f}), Vector2Int(-1, 1));
    EXPECT_EQ(Vector2Int::CeilToInt({-0.5f, 1.5f}), Vector2Int(0, 2));
    // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2 and -2.5 to -2.
    EXPECT_EQ(Vector3Int::RoundToInt({0.5f, 1.5f, -2.5f}), Vector3Int(0, 2, -2));
    EXPECT_EQ(static_cast<Vector2Int>(Vector3Int(1, 2, 3)), Vector2Int(1, 2));
    EXPECT_EQ(Vector3Int(Vector2Int(1, 2)), Vector3Int(1, 2, 0));
    Vector3Int clamped(-5, 5, 50);
    // Clamp works in place and treats each component on its own: -5 rises to 0, 5 stays and 50
    // drops to 10.
    clamped.Clamp(Vector3Int::zero, Vector3Int(10, 10, 10));
    EXPECT_EQ(clamped, Vector3Int(0, 5, 10));
    EXPECT_EQ(Vector3Int(1, 2, 3).ToString(), "(1, 2, 3)");
    EXPECT_THROW(Vector3Int()[3], std::out_of_range);
}

TEST(MathVectorInt, HashKeysStayDistinctAcrossAGrid) {
    std::unordered_set<Vector2Int> cells2;
    std::unordered_map<Vector3Int, int> cells3;
    // The raw hashes are kept apart from the cells because cells2 would hold the right number of
    // entries even with collisions, as equality separates its keys.
    std::unordered_set<std::size_t> hashes2;
    for (int x = -20; x <= 20; ++x) {
        for (int y = -20; y <= 20; ++y) {
            cells2.insert({x, y});
            hashes2.insert(std::hash<Vector2Int>{}({x, y}));
            // The third coordinate follows from the other two, so there is still one key per x and
            // y. For (3, -4) it is 7 and the value is 300 - 4 = 296.
            cells3[{x, y, x - y}] = x * 100 + y;
        }
    }
    EXPECT_EQ(cells2.size(), 41u * 41u);
    // Swapped coordinates must not collide, or a grid degenerates into long buckets.
    EXPECT_EQ(hashes2.size(), 41u * 41u);
    EXPECT_EQ(cells3.size(), 41u * 41u);
    EXPECT_EQ(cells3.at({3, -4, 7}), 296);
    EXPECT_TRUE(cells2.count({20, -20}));
    EXPECT_FALSE(cells2.count({21, 0}));
}

}  // namespace
}  // namespace engine
