/*
 * Checks rays, planes and axis-aligned boxes against values worked out by hand. Rays normalise
 * their direction, so distances along them are true lengths; planes keep a unit normal and an
 * offset; boxes are built from a centre and a full size. Tests that take an output argument preset
 * it to an odd value, which shows that a miss writes it too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/math/Math.h"

namespace engine {
namespace {

template <typename T>
::testing::AssertionResult Same(const T& got, const T& want) {
    // Equality is the type's own ==, so the check is as strict or as loose as that operator.
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.ToString() << " != " << want.ToString();
}

TEST(MathRay, DirectionIsNormalised) {
    Ray ray({1, 0, 0}, {0, 0, 5});
    EXPECT_TRUE(Same(ray.direction(), Vector3::forward));
    EXPECT_TRUE(Same(ray.GetPoint(3), Vector3(1, 0, 3)));
    // The setter normalises as well: two units along (0, -2, 0) end at y = -2, not at -4.
    ray.set_direction({0, -2, 0});
    EXPECT_TRUE(Same(ray.GetPoint(2), Vector3(1, -2, 0)));
}

TEST(MathPlane, RaycastHitsParallelAndBehind) {
    const Plane ground(Vector3::up, Vector3(0, 2, 0));  // y = 2
    struct Case { Ray ray; bool hit; float enter; };
    // The slanted ray falls one unit for each sqrt(2) travelled, so the drop of 8 takes 8 *
    // sqrt(2).
    const Case cases[] = {
        {Ray({0, 10, 0}, Vector3::down), true, 8},
        {Ray({0, 10, 0}, {0, -1, 1}), true, 8 * std::sqrt(2.0f)},
        {Ray({0, -3, 0}, Vector3::up), true, 5},       // from below: the plane is two-sided
        {Ray({0, 10, 0}, Vector3::forward), false, 0},  // parallel
        {Ray({0, 2, 0}, Vector3::right), false, 0},     // parallel, lying in the plane
        {Ray({0, 10, 0}, Vector3::up), false, -8},      // behind: negative distance
        {Ray({0, 2, 0}, Vector3::down), false, 0},      // starts on the plane
    };
    for (const auto& c : cases) {
        float enter = 123;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.ray.ToString();
        EXPECT_NEAR(enter, c.enter, 1e-4f) << c.ray.ToString();
        if (c.hit) {
            EXPECT_NEAR(c.ray.GetPoint(enter).y, 2, 1e-4f);
        }
    }
}

TEST(MathPlane, DistancesSidesAndConstruction) {
    const Plane p(Vector3(0, 0, 3), Vector3(0, 0, 5));  // z = 5, normal +z
    EXPECT_TRUE(Same(p.normal(), Vector3::forward));
    // The offset solves dot(normal, point) + distance = 0: the point (0, 0, 5) gives -5, so a
    // point at z = 8 lies 8 - 5 = 3 in front.
    EXPECT_EQ(p.distance(), -5.0f);
    EXPECT_EQ(p.GetDistanceToPoint({1, 1, 8}), 3.0f);
    EXPECT_EQ(p.GetDistanceToPoint({1, 1, 0}), -5.0f);
    EXPECT_TRUE(p.GetSide({0, 0, 6}));
    EXPECT_FALSE(p.GetSide({0, 0, 4}));
    EXPECT_TRUE(p.SameSide({0, 0, 1}, {9, 9, 2}));
    EXPECT_FALSE(p.SameSide({0, 0, 1}, {0, 0, 9}));
    EXPECT_TRUE(Same(p.ClosestPointOnPlane({7, -3, 100}), Vector3(7, -3, 5)));
    EXPECT_TRUE(Same(p.flipped().normal(), Vector3::back));
    EXPECT_EQ(p.flipped().GetDistanceToPoint({1, 1, 8}), -3.0f);

    Plane three;
    // With a, b and c in this order the normal is (b - a) x (c - a) = (0, 0, 1) x (1, 0, 0) = (0,
    // 1, 0); swapping two points would turn it over.
    three.Set3Points({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
    EXPECT_TRUE(Same(three.normal(), Vector3::up));
    EXPECT_NEAR(three.GetDistanceToPoint({4, 3, -2}), 2, 1e-6f);
    // Only the normal is scaled to length one; the distance is taken as given, so y = 1 lies on
    // the plane.
    const Plane viaDistance(Vector3(0, 5, 0), -1);
    EXPECT_TRUE(Same(viaDistance.normal(), Vector3::up));
    EXPECT_NEAR(viaDistance.GetDistanceToPoint({0, 1, 0}), 0, 1e-6f);
}

TEST(MathBounds, CornersAndSetters) {
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_TRUE(Same(b.extents(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Same(b.min(), Vector3(0, 0, 0)));
    EXPECT_TRUE(Same(b.max(), Vector3(2, 4, 6)));
    // Moving one corner leaves the other in place, so centre and size both change.
    b.set_min({-2, 0, 0});
    EXPECT_TRUE(Same(b.max(), Vector3(2, 4, 6)));
    EXPECT_TRUE(Same(b.center(), Vector3(0, 2, 3)));
    b.set_max({2, 4, 10});
    EXPECT_TRUE(Same(b.min(), Vector3(-2, 0, 0)));
    b.SetMinMax({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Same(b.size(), Vector3::one));
    // Expand adds to the full size, half on each side: 2 moves each face by 1.
    b.Expand(2);
    EXPECT_TRUE(Same(b.min(), Vector3(-1, -1, -1)));
    b.Expand({0, 2, 0});
    EXPECT_TRUE(Same(b.size(), Vector3(3, 5, 3)));
}

TEST(MathBounds, TheFloatExtremesAsCornersStayFinite) {
    // Inverted extremes (nothing collected yet) and the widest box both round-trip exactly.
    const float big = std::numeric_limits<float>::max();
    struct Case {
        Vector3 min, max;
    };
    const Case cases[] = {{{big, big, big}, {-big, -big, -big}}, {{-big, -big, -big}, {big, big, big}}};
    for (const Case& c : cases) {
        Bounds b;
        // The full size would be twice the largest float in magnitude and overflow to infinity,
        // while the centre and half size still fit.
        b.SetMinMax(c.min, c.max);
        EXPECT_EQ(b.min(), c.min);
        EXPECT_EQ(b.max(), c.max);
        EXPECT_TRUE(std::isfinite(b.extents().x) && std::isfinite(b.center().x));
    }
}

TEST(MathBounds, EncapsulateGrowsOnlyAsNeeded) {
    // The starting point counts as content: the origin stays inside after the first point is
    // added.
    Bounds b(Vector3::zero, Vector3::zero);
    b.Encapsulate(Vector3(2, -1, 0));
    EXPECT_TRUE(Same(b.min(), Vector3(0, -1, 0)));
    EXPECT_TRUE(Same(b.max(), Vector3(2, 0, 0)));
    b.Encapsulate(Vector3(1, -0.5f, 0));  // already inside
    EXPECT_TRUE(Same(b.max(), Vector3(2, 0, 0)));
    // This box spans x -1..1, y 4..6 and z -1..1.
    b.Encapsulate(Bounds({0, 5, 0}, {2, 2, 2}));
    EXPECT_TRUE(Same(b.min(), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Same(b.max(), Vector3(2, 6, 1)));
}

TEST(MathBounds, ContainmentIntersectionAndClosestPoint) {
    const Bounds b(Vector3::zero, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));  // faces are inside
    EXPECT_TRUE(b.Contains({0, 0, 0}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3::zero, {0.1f, 0.1f, 0.1f})));
    EXPECT_TRUE(Same(b.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1)));
    EXPECT_TRUE(Same(b.ClosestPoint({0.2f, 0.3f, 0.4f}), Vector3(0.2f, 0.3f, 0.4f)));
    // The nearest point is (1, 0, 0), 2 away, and the result is squared.
    EXPECT_NEAR(b.SqrDistance({3, 0, 0}), 4, 1e-6f);
}

TEST(MathBounds, IntersectRay) {
    const Bounds b(Vector3::zero, {2, 2, 2});
    struct Case { Ray ray; bool hit; float distance; };
    // The diagonal ray covers 2 on both x and y to reach the corner (-1, -1), hence 2 * sqrt(2).
    const Case cases[] = {
        {Ray({-5, 0, 0}, Vector3::right), true, 4},
        {Ray({-5, 0.5f, 0.5f}, Vector3::right), true, 4},
        {Ray({0, 0, 0}, Vector3::up), true, 0},          // from inside
        {Ray({-5, 0, 0}, Vector3::left), false, 0},      // pointing away
        {Ray({-5, 3, 0}, Vector3::right), false, 0},     // passes above
        {Ray({-5, 1, 0}, Vector3::right), true, 4},      // grazes the top face
        {Ray({-3, -3, 0}, {1, 1, 0}), true, 2 * std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        float distance = 99;
        EXPECT_EQ(b.IntersectRay(c.ray, distance), c.hit) << c.ray.ToString();
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.ray.ToString();
        EXPECT_EQ(b.IntersectRay(c.ray), c.hit);
    }
}

}  // namespace
}  // namespace engine
