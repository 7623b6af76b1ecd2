/*
 * Checks the scalar helpers in Mathf and the smoothing functions built on them, vector forms
 * included. The Mathf tests are mostly tables of inputs and results with rows at the edges: ties,
 * wraps, overflow, empty ranges and NaN. The smoothing tests carry a velocity from one call to the
 * next, because SmoothDamp reads and updates it by reference. SmoothDampByFormula is a second copy
 * of that step, and the library must match it bit for bit, so a change to the arithmetic of one
 * has to be made in the other too. The remaining smoothing tests check behaviour: no overshoot,
 * the speed limit, and zero times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/math/Math.h"

namespace engine {
namespace {

TEST(Mathf, Constants) {
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Epsilon is the smallest positive float, so its half can't be represented and rounds to 0. It
    // is no use as a general comparison tolerance.
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
}

TEST(Mathf, ApproximatelyAtItsBoundary) {
    // The tolerance grows with the larger value: at 1000 it is about 0.001, so a gap of 0.0009
    // passes and 0.002 doesn't. Near zero the fixed floor takes over, and the comparison is
    // strict, so 7 smallest steps pass and 8 fail.
    struct Case { float a, b; bool equal; };
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0000009f, true},   // below 1e-6 relative
        {1.0f, 1.0000021f, false},  // above it
        {1000.0f, 1000.0009f, true},
        {1000.0f, 1000.002f, false},
        {-5.0f, -5.000004f, true},
        {0.0f, Mathf::Epsilon * 7, true},  // near zero the floor is 8 smallest floats
        {0.0f, Mathf::Epsilon * 8, false},
        {0.0f, 1e-30f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer, so the tolerance can't depend on the
        // first one alone.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(Mathf, RoundHalvesToEven) {
    // Some rows catch the shortcut of adding 0.5 and flooring. 0.49999997 + 0.5 rounds up to 1 in
    // float, and 8388609 + 0.5 rounds to 8388610, although the input is already whole. From
    // 8388608 (2 to the 23rd) on, floats have no fraction left.
    struct Case { float in; float want; };
    const Case cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
        {2.4999998f, 2}, {2.5000002f, 3}, {127.5f, 128}, {128.5f, 128}, {-7.2f, -7}, {16777216.0f, 16777216.0f},
        {-0.3f, 0}, {0.49999997f, 0}, {8388607.5f, 8388608.0f}, {-8388606.5f, -8388606.0f}, {8388609.0f, 8388609.0f},
    };
    for (const auto& c : cases) {
        // Negative zero compares equal to 0, so the rows for -0.5 and -0.3 accept either sign of
        // zero.
        EXPECT_EQ(Mathf::Round(c.in), c.want) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.want)) << c.in;
    }
    EXPECT_EQ(Mathf::Round(Mathf::Infinity), Mathf::Infinity);
    EXPECT_EQ(Mathf::Round(Mathf::NegativeInfinity), Mathf::NegativeInfinity);
    // NaN is unequal to itself, so it needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Mathf::Round(std::nanf(""))));
}

TEST(Mathf, IntConversionsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
    // Casting a float outside the int range is undefined in C++, so the range has to be checked
    // before the cast. Too large gives INT_MAX, too small INT_MIN, and NaN gives 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, ClampLerpAndSign) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(4, 4, 9), 0.0f);  // empty range, no division by zero
    // Zero counts as positive, so Sign never returns 0 in these cases and can be used as a factor.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // Only 1 is left to go, so a step of 3 stops at 10.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
    // The curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    // An empty list gives 0. The type is written out because empty braces alone don't say what the
    // elements are.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(Mathf, AnglesWrapTheShortWay) {
    // Differences fall in the range above -180 up to and including 180. From 10 to 350 is 340,
    // less a full turn -20; a half turn comes out as +180, and 540 wraps to the same.
    struct Case { float a, b, delta; };
    const Case cases[] = {
        {0, 90, 90}, {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {-720, 45, 45}, {90, -270, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " " << c.b;
    // The result isn't wrapped: half of the 20 degrees from 350 gives 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // The remaining 20 degrees fit in the step, so the target comes back as it was given, 10 and
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
}

TEST(Mathf, RepeatAndPingPong) {
    // At t = 3 the two part: Repeat starts again at 0, while PingPong is at its peak of 3 and then
    // falls, so t = 4 gives 2. A negative t continues the pattern to the left: -1 repeats to 2 and
    // bounces to 1.
    struct Case { float t, length, repeat, pingPong; };
    const Case cases[] = {
        {0, 3, 0, 0}, {2, 3, 2, 2}, {3, 3, 0, 3}, {4, 3, 1, 2}, {-1, 3, 2, 1}, {7.5f, 3, 1.5f, 1.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
}

TEST(Mathf, PowersOfTwo) {
    // 0 stands for no answer in the next column: for inputs below 1, and for (1 << 30) + 1, whose
    // next power doesn't fit in an int. The closest column is at least 1, and ties go up, so 3
    // gives 4 and 6 gives 8.
    struct Case { int in; bool isPower; int next; int closest; };
    const Case cases[] = {
        {0, false, 0, 1},    {1, true, 1, 1},   {2, true, 2, 2},       {3, false, 4, 4},
        {5, false, 8, 4},    {6, false, 8, 8},  {1000, false, 1024, 1024},  {-4, false, 0, 1},
        {1 << 30, true, 1 << 30, 1 << 30}, {(1 << 30) + 1, false, 0, 1 << 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.isPower) << c.in;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
    }
}

TEST(Mathf, PerlinNoiseIsDeterministicAndInRange) {
    // The extremes start at the opposite ends of the range, so the first sample replaces both.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 400; ++i) {
        // x runs from -30 to about 39, so the samples cover negative coordinates and the crossing
        // of zero.
        const float x = i * 0.173f - 30.0f, y = i * 0.091f + 7.0f;
        const float n = Mathf::PerlinNoise(x, y);
        EXPECT_EQ(n, Mathf::PerlinNoise(x, y));
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        lowest = std::fmin(lowest, n);
        highest = std::fmax(highest, n);
    }
    EXPECT_GT(highest - lowest, 0.3f);  // it varies
    // Gradient noise is zero at whole coordinates, which lands in the middle of the 0..1 range.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 4), 0.5f);
    // Continuous: neighbouring samples are close.
    EXPECT_NEAR(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3001f, 2.7f), 1e-3f);
    // These coordinates are far outside the int range. Comparing the value with itself also
    // catches NaN, which would not equal itself.
    EXPECT_EQ(Mathf::PerlinNoise(1e30f, -1e30f), Mathf::PerlinNoise(1e30f, -1e30f));
}

TEST(Mathf, ColourSpaceCurves) {
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.21404f, 1e-4f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.21404f), 0.5f, 1e-4f);
    // Dark values use the straight part of the sRGB curve, a division by 12.92; 0.5 above lies on
    // the power part.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.02f), 0.02f / 12.92f, 1e-7f);
    EXPECT_EQ(Mathf::GammaToLinearSpace(1.0f), 1.0f);
}

TEST(MathSmoothDamp, OneStepMatchesTheCriticallyDampedFormula) {
    float velocity = 0;
    // By hand: omega = 2 / 0.3 = 6.667, x = 0.1333 and k = 0.8753. The gap is -10 and t is
    // -1.3333, so the result is 10 - 11.3333 * 0.8753 = 0.0796, and the velocity is 6.667 * 1.3333
    // * 0.8753 = 7.78.
    const float result = Mathf::SmoothDamp(0, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(result, 0.0795709f, 1e-5f);
    EXPECT_NEAR(velocity, 7.78073f, 1e-4f);
}

// The step written out in float, the goal itself unless the speed limit binds.
float SmoothDampByFormula(float current, float goal, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    const float omega = 2.0f / std::max(smoothTime, 0.0001f);
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // The speed limit acts by shortening the gap: a limit of 10 with a smoothing time of 0.5 lets
    // the step see at most 5 of it.
    const float maxChange = maxSpeed * std::max(smoothTime, 0.0001f);
    float c = current - goal;
    // The goal is kept as given when the limit doesn't bind. Rebuilding it as current - (current -
    // goal) can round to a neighbouring float, and that would break the match in bits.
    float used = goal;
    if (c > maxChange || c < -maxChange) {
        c = std::clamp(c, -maxChange, maxChange);
        used = current - c;
    }
    const float t = (velocity + omega * c) * dt;
    velocity = (velocity - omega * t) * k;
    float result = used + (c + t) * k;
    // Overshoot is judged against the real goal, not the shortened one. The comparison of the two
    // signs also holds when coming from above and landing exactly on the goal, so that case is
    // excluded by result != goal. Starting on the goal is excluded too, since leftover speed may
    // then carry the value off it.
    if ((goal - current > 0.0f) == (result > goal) && result != goal && current != goal) {
        result = goal;
        velocity = 0;
    }
    return result;
}

TEST(MathSmoothDamp, MatchesTheFormulaBitForBit) {
    struct Case {
        float current, goal, velocity, smoothTime, maxSpeed, dt;
    };
    // The rows cover a coarse float grid near 1e6, a limit that binds in both directions, and a
    // smoothing time below the 0.0001 floor.
    const Case cases[] = {
        {0.1f, 7.3f, 0, 0.2f, 9999, 1.0f / 60},       {-13.7f, 2.9f, 1.5f, 0.3f, Mathf::Infinity, 0.02f},
        {1e6f + 0.3f, 1e6f, 0, 0.2f, 9999, 1.0f / 30}, {359.9f, 0.3f, -4, 0.1f, 9999, 0.016f},
        {0, 100, 0, 0.5f, 10, 0.1f},                  {100, 0, 0, 0.5f, 10, 0.1f},
        {3, 3.0001f, 0, 0.00001f, 9999, 0.01f},
    };
    for (const Case& c : cases) {
        // Each side keeps its own value and velocity and feeds on its own output, so one differing
        // bit would carry into the later steps.
        float v1 = c.velocity, v2 = c.velocity;
        float a = c.current, b = c.current;
        for (int step = 0; step < 40; ++step) {
            a = Mathf::SmoothDamp(a, c.goal, v1, c.smoothTime, c.maxSpeed, c.dt);
            b = SmoothDampByFormula(b, c.goal, v2, c.smoothTime, c.maxSpeed, c.dt);
            // Comparing bit patterns leaves no tolerance and also tells 0 from -0. Even regrouping
            // a sum in the library can change the rounding and fail here.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) << c.current << " step " << step;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(v1), std::bit_cast<std::uint32_t>(v2)) << c.current << " step " << step;
        }
    }
}

TEST(MathSmoothDamp, ConvergesWithoutOvershootFromEitherSide) {
    // The starts lie on either side of 10. The product in the loop stays at or above zero as long
    // as the value is on the side it came from.
    for (const float start : {0.0f, 25.0f}) {
        float value = start, velocity = 0;
        const float target = 10;
        // 600 frames are 10 seconds, or 40 smoothing times, ample for the value to settle.
        for (int frame = 0; frame < 600; ++frame) {
            value = Mathf::SmoothDamp(value, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60);
            // Never past the goal, on whichever side it started.
            ASSERT_GE((target - value) * (target - start), 0.0f) << frame;
        }
        EXPECT_NEAR(value, target, 1e-4f);
        EXPECT_NEAR(velocity, 0, 1e-3f);
    }
}

TEST(MathSmoothDamp, AStepPastTheGoalStopsOnItWithZeroVelocity) {
    float velocity = 100;  // far too fast: this step would carry past 1
    // Without the stop the formula would give about 2.03: t is (100 - 20) * 0.1 = 8 and k is 1 /
    // 6.8, so the result is 1 + 7 / 6.8.
    EXPECT_EQ(Mathf::SmoothDamp(0, 1, velocity, 0.1f, Mathf::Infinity, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = -100;
    EXPECT_EQ(Mathf::SmoothDamp(5, 4, velocity, 0.1f, Mathf::Infinity, 0.1f), 4.0f);
    EXPECT_EQ(velocity, 0.0f);
    // Sitting on the goal there is no far side: leftover speed carries away and back, either way.
    for (const float speed : {3.0f, -3.0f}) {
        velocity = speed;
        // The gap is zero, so just the velocity moves the value: 3 * 0.02 = 0.06, damped to about
        // 0.055.
        const float moved = Mathf::SmoothDamp(2, 2, velocity, 0.5f, Mathf::Infinity, 0.02f);
        EXPECT_GT((moved - 2) * speed, 0.0f) << speed;
    }
}

TEST(MathSmoothDamp, MaxSpeedLimitsTheChangeAndZeroTimeHolds) {
    float velocity = 0;
    float value = 0;
    for (int frame = 0; frame < 50; ++frame) {
        const float before = value;
        value = Mathf::SmoothDamp(value, 1000, velocity, 1.0f, 5.0f, 0.1f);
        // A limit of 5 over 0.1 seconds allows 0.5 per frame; the small extra is for rounding.
        ASSERT_LE(value - before, 5.0f * 0.1f + 1e-4f) << frame;
    }
    velocity = 2;
    // With no time passed x and t are 0 and k is 1, so the value returns to 3 and the velocity
    // stays 2. A paused frame must not lose the motion.
    EXPECT_EQ(Mathf::SmoothDamp(3, 8, velocity, 0.3f, Mathf::Infinity, 0), 3.0f);
    EXPECT_EQ(velocity, 2.0f);
    // A zero smoothing time is floored instead of dividing by zero.
    velocity = 0;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 1, velocity, 0, Mathf::Infinity, 0.1f), 1.0f, 1e-5f);
}

TEST(MathSmoothDamp, AngleFormTakesTheShortWay) {
    float velocity = 0;
    // The goal acts as 370, which is 20 degrees ahead. The plain form would head down towards 10
    // with a negative velocity.
    const float next = Mathf::SmoothDampAngle(350, 10, velocity, 0.2f, Mathf::Infinity, 0.05f);
    EXPECT_GT(next, 350.0f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(MathSmoothDamp, VectorFormsConvergeAlongTheLineWithoutPassingTheGoal) {
    Vector3 value(0, 0, 0), velocity;
    const Vector3 target(3, -4, 12);
    float previousDistance = Vector3::Distance(value, target);
    for (int frame = 0; frame < 600; ++frame) {
        value = Vector3::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 30);
        const float distance = Vector3::Distance(value, target);
        // The distance may not grow from frame to frame, apart from rounding, which rules out
        // swinging around the goal.
        ASSERT_LE(distance, previousDistance + 1e-5f) << frame;
        // The path starts at the origin, so target is also the direction of travel, and a negative
        // dot would mean the value has passed it.
        ASSERT_GE(Vector3::Dot(target - value, target), -1e-4f) << frame;  // never beyond the goal
        previousDistance = distance;
    }
    EXPECT_TRUE(value == target) << value.ToString();

    Vector2 v2(10, 10), velocity2(-500, 0);  // a fling across the goal is stopped on it
    // By the formula x would reach about 2.1, well past 9, so the step ends on the goal and the
    // velocity is cleared.
    v2 = Vector2::SmoothDamp(v2, Vector2(9, 10), velocity2, 0.1f, Mathf::Infinity, 0.1f);
    EXPECT_TRUE(v2 == Vector2(9, 10)) << v2.ToString();
    EXPECT_TRUE(velocity2 == Vector2::zero);

    Vector2 limited(0, 0), velocity3;
    limited = Vector2::SmoothDamp(limited, Vector2(1000, 0), velocity3, 1.0f, 10.0f, 0.1f);
    // The limit applies to the length of the move: 10 per second over 0.1 seconds is at most 1.
    EXPECT_LE(limited.magnitude(), 1.0f + 1e-4f);
}

}  // namespace
}  // namespace engine
