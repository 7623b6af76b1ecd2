/*
 * Checks the quaternion operations by turning known directions and by comparing whole rotations,
 * so most expectations are stated in terms of where an axis ends up. Comparisons go mainly through
 * Same, which uses the approximate operator== of the type; raw components and angles are checked
 * with explicit tolerances instead. The first tests fix the axis signs and the Euler order, and
 * later ones use Euler as their reference for other constructors and for interpolation. A fault in
 * Euler therefore shows up in many tests at once, and the first two are the ones to read then. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/math/Math.h"

namespace engine {
namespace {

// T needs operator== and ToString. The tolerance is the one built into T, so a pass means equal as
// the engine sees it, not equal bit for bit.
template <typename T>
::testing::AssertionResult Same(const T& got, const T& want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.ToString() << " != " << want.ToString();
}

TEST(MathQuaternion, EulerAxesInTheLeftHandedWorld) {
    // The rows with two angles tell the order apart. For {90, 0, 90}, z first takes right to up
    // and x then takes up to forward. With x first, right would stay put on its own axis and z
    // would leave it at up.
    struct Case { Vector3 euler; Vector3 in; Vector3 want; };
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward, Vector3::down},  // pitching down
        {{90, 0, 0}, Vector3::up, Vector3::forward},
        {{0, 90, 0}, Vector3::forward, Vector3::right},  // turning right
        {{0, 90, 0}, Vector3::right, Vector3::back},
        {{0, 0, 90}, Vector3::right, Vector3::up},  // rolling
        {{0, 0, 90}, Vector3::up, Vector3::left},
        {{0, -90, 0}, Vector3::forward, Vector3::left},
        {{180, 0, 0}, Vector3::up, Vector3::down},
        // The order: z first, then x, then y.
        {{90, 0, 90}, Vector3::right, Vector3::forward},
        {{0, 90, 90}, Vector3::right, Vector3::up},
        {{90, 90, 0}, Vector3::up, Vector3::right},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Same(Quaternion::Euler(c.euler) * c.in, c.want)) << c.euler.ToString() << " on " << c.in.ToString();
    }
}

TEST(MathQuaternion, EulerIsYAfterXAfterZ) {
    const Vector3 eulers[] = {{10, 20, 30}, {-45, 170, 5}, {300, 12, 250}};
    for (const auto& e : eulers) {
        // A product applies its rightmost factor to the vector first, so z stands last here
        // although it acts first.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) * Quaternion::AngleAxis(e.x, Vector3::right) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_TRUE(Same(Quaternion::Euler(e), composed)) << e.ToString();
    }
}

TEST(MathQuaternion, EulerAnglesRoundTrip) {
    // Angles are read back in 0..360, so -10 returns as 350 and -90 as 270. The rows stay away
    // from x = 90, where y and z could not be told apart.
    struct Case { Vector3 euler; Vector3 readBack; };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 135, 225}, {45, 135, 225}},
        {{80, 10, 355}, {80, 10, 355}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 got = Quaternion::Euler(c.euler).eulerAngles();
        EXPECT_NEAR(got.x, c.readBack.x, 1e-3f) << c.euler.ToString();
        EXPECT_NEAR(got.y, c.readBack.y, 1e-3f) << c.euler.ToString();
        EXPECT_NEAR(got.z, c.readBack.z, 1e-3f) << c.euler.ToString();
    }
    // Any triple, gimbal lock included, reads back as angles in 0..360 of the same rotation.
    const Vector3 any[] = {{90, 30, 0}, {90, 0, 45}, {-90, 10, 20}, {270, 0, 0}, {89.9f, 40, 10},
                           {120, 200, 300}, {-400, 725, -30}, {180, 180, 180}, {0.0001f, 0, -0.0001f}};
    for (const auto& e : any) {
        // The triples themselves can't be compared here. {120, 200, 300} is the same rotation as
        // {60, 20, 120}, and at x = 90 y and z turn about one axis, so many pairs give one result.
        // Rebuilding a rotation from the angles read is what must match.
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 angles = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f) << e.ToString();
            // The bound is strict: a tiny negative angle such as -0.00001 plus 360 rounds to
            // exactly 360 in float and would fail here.
            EXPECT_LT(angles[i], 360.0f) << e.ToString();
        }
        EXPECT_TRUE(Same(Quaternion::Euler(angles), q)) << e.ToString() << " read " << angles.ToString();
    }
}

TEST(MathQuaternion, AngleAxisRoundTripAndIdentity) {
    // The axis has length 2 on purpose: its length must not affect the angle, and it reads back as
    // a unit vector.
    const Quaternion q = Quaternion::AngleAxis(60, Vector3(0, 2, 0));
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60, 1e-3f);
    EXPECT_TRUE(Same(axis, Vector3::up));
    // The identity has no axis of its own, so a fixed one, right, is reported with an angle of
    // exactly 0.
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(Same(axis, Vector3::right));
    EXPECT_TRUE(Same(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity));
    EXPECT_TRUE(Same(Quaternion(), Quaternion::identity));  // default is the identity
}

TEST(MathQuaternion, LookRotation) {
    EXPECT_TRUE(Same(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
    EXPECT_TRUE(Same(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
    // Looking straight down needs its own up hint, since the world up is parallel to the view.
    // Forward as the hint gives the plain 90 degree pitch.
    EXPECT_TRUE(Same(Quaternion::LookRotation(Vector3::down, Vector3::forward), Quaternion::Euler(90, 0, 0)));
    const Vector3 view(1, -2, 3);
    const Quaternion look = Quaternion::LookRotation(view);
    EXPECT_TRUE(Same(look * Vector3::forward, view.normalized()));
    EXPECT_NEAR((look * Vector3::right).y, 0, 1e-6f);  // no roll: right stays level
    EXPECT_GT((look * Vector3::up).y, 0);
    // Degenerate inputs still give a usable rotation.
    EXPECT_TRUE(Same(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
    // Only the view direction is checked for vertical views, because the roll about it has no
    // natural value.
    EXPECT_TRUE(Same(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up));
    EXPECT_TRUE(Same(Quaternion::LookRotation({0, -5, 0}) * Vector3::forward, Vector3::down));
}

TEST(MathQuaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
    // Opposite pairs are the hard rows: their cross product is zero and any perpendicular axis
    // would do. That is why the test checks where the direction lands, not which quaternion is
    // returned. The {2, 0, 0} to {0, 0, 3} row shows that lengths are ignored.
    struct Case { Vector3 from, to; };
    const Case cases[] = {
        {Vector3::forward, Vector3::right}, {Vector3::up, {1, 1, 1}}, {{2, 0, 0}, {0, 0, 3}},
        {Vector3::forward, Vector3::back},  {Vector3::right, Vector3::left}, {Vector3::up, Vector3::down},
        {Vector3::forward, Vector3::forward},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Same(q * c.from.normalized(), c.to.normalized())) << c.from.ToString() << c.to.ToString();
        // The dot of a quaternion with itself is its squared length, so this keeps the result a
        // unit quaternion in the opposite cases too.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(Same(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity));
}

TEST(MathQuaternion, InverseProductAndAngle) {
    const Quaternion q = Quaternion::Euler(30, -70, 110);
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(Same(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_TRUE(Same(Quaternion::Inverse(q) * (q * v), v));
    const Quaternion a = Quaternion::Euler(0, 30, 0), b = Quaternion::Euler(0, 60, 0);
    // Turns about one axis add up: 30 and then 60 make 90.
    EXPECT_TRUE(Same(b * a, Quaternion::Euler(0, 90, 0)));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, b), 30, 1e-3f);
    // Exactly 0 is a strong demand. A dot just one float step below 1 would give about 0.04
    // degrees through the arc cosine, so rounding in the dot must not leak into the angle.
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
    // A non-unit quaternion still inverts exactly.
    const Quaternion scaled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
    // Doubling the components makes the squared length 4. Negating x, y and z alone would give a
    // product with w = 4; dividing by the squared length as well brings it to 1.
    const Quaternion product = scaled * Quaternion::Inverse(scaled);
    EXPECT_NEAR(product.w, 1.0f, 1e-5f);
}

TEST(MathQuaternion, EqualityTreatsNegatedQuaternionsAsTheSameRotation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // Both signs describe one rotation, so equality has to ignore the sign of the dot product.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // A quaternion holds half the turn, hence 0.05 for a turn of 0.1 degrees. The dot is about
    // 0.9999996 here and about 0.9999985 on the next line, one on each side of the limit.
    EXPECT_TRUE(q == q * Quaternion::AngleAxis(0.1f, Vector3::up));   // |dot| = cos(0.05 deg) > 0.999999
    EXPECT_FALSE(q == q * Quaternion::AngleAxis(0.2f, Vector3::up));  // cos(0.1 deg) < 0.999999
    EXPECT_TRUE(q != Quaternion::identity);
}

TEST(MathQuaternion, InterpolationAndRotateTowards) {
    const Quaternion start = Quaternion::identity, end = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Same(Quaternion::Slerp(start, end, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Slerp clamps t to 1, while the unclamped form carries on at the same rate: twice 90 degrees
    // is 180.
    EXPECT_TRUE(Same(Quaternion::Slerp(start, end, 2), end));
    EXPECT_TRUE(Same(Quaternion::SlerpUnclamped(start, end, 2), Quaternion::Euler(0, 180, 0)));
    // Lerp matches Slerp here because 0.5 is the midpoint of the arc. At a t such as 0.25 a
    // normalised straight blend gives a slightly different angle.
    EXPECT_TRUE(Same(Quaternion::Lerp(start, end, 0.5f), Quaternion::Euler(0, 45, 0)));
    // The shorter way round, even when the goal is given with the opposite sign.
    const Quaternion negated(-end.x, -end.y, -end.z, -end.w);
    EXPECT_TRUE(Same(Quaternion::Slerp(start, negated, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Same(Quaternion::Lerp(start, negated, 0.5f), Quaternion::Euler(0, 45, 0)));
    const Quaternion step = Quaternion::RotateTowards(start, end, 10);
    EXPECT_NEAR(Quaternion::Angle(start, step), 10, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, end), 80, 1e-3f);
    // A step larger than the remaining 90 degrees ends on the goal and doesn't swing past it.
    EXPECT_TRUE(Same(Quaternion::RotateTowards(start, end, 500), end));
}

TEST(MathQuaternion, NormalizeAndIndexing) {
    // A zero quaternion has no direction to keep, so it becomes the identity instead of dividing
    // by zero.
    EXPECT_TRUE(Same(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity));
    // The length is 5, from 3 and 4, which gives 0.6 and 0.8.
    const Quaternion n = Quaternion(0, 3, 0, 4).normalized();
    EXPECT_NEAR(n.y, 0.6f, 1e-6f);
    EXPECT_NEAR(n.w, 0.8f, 1e-6f);
    EXPECT_EQ(n[1], n.y);
    // Valid indices are 0 to 3, in the order x, y, z, w.
    EXPECT_THROW(n[4], std::out_of_range);
    Quaternion set;
    set.set_eulerAngles({0, 90, 0});
    EXPECT_TRUE(Same(set * Vector3::forward, Vector3::right));
}

}  // namespace
}  // namespace engine
