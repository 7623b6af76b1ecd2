/*
 * Checks colours, their 8-bit form and rectangles, with expected values worked out by hand or
 * swept over the whole byte range. Float channels are clamped and rounded on the way to bytes, and
 * each byte survives the trip to float and back. Float rectangles keep a signed size, and their
 * setters differ in whether they move the rectangle or one edge; integer rectangles report their
 * edges in order even when the size is negative.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/math/Math.h"

namespace engine {
namespace {

template <typename T>
::testing::AssertionResult Same(const T& got, const T& want) {
    // Colours compare with a small tolerance, so this allows rounding error for them.
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.ToString() << " != " << want.ToString();
}

TEST(MathColor, ToColor32RoundsExactHalvesToEven) {
    for (int k = 0; k < 255; ++k) {
        const float channel = (k + 0.5f) / 255.0f;
        // The product must give back an exact half, or the case would not test ties at all.
        ASSERT_EQ(channel * 255.0f, k + 0.5f) << "not an exact half: " << k;
        // Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
        const int want = k % 2 == 0 ? k : k + 1;
        const Color32 c = Color(channel, channel, channel, channel);
        ASSERT_EQ(c.r, want) << k;
        ASSERT_EQ(c.a, want) << k;
    }
    EXPECT_EQ(Color32(Color(0.5f, 0.5f, 0.5f, 0.5f)).r, 128);  // 127.5 -> 128
}

TEST(MathColor, ToColor32ClampsEachChannel) {
    struct Case { float in; int want; };
    // Around the first step, 0.0019 * 255 = 0.48 gives 0 and 0.0021 * 255 = 0.54 gives 1; NaN ends
    // as 0.
    const Case cases[] = {
        {-1.0f, 0}, {0.0f, 0}, {1.0f, 255}, {2.0f, 255}, {0.2f, 51}, {0.0019f, 0}, {0.0021f, 1},
        {Mathf::Infinity, 255}, {-Mathf::Infinity, 0}, {std::nanf(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Color32(Color(c.in, 0, 0, 1)).r, c.want) << c.in;
    EXPECT_EQ(Color32(Color::yellow), Color32(255, 255, 0, 255));
    EXPECT_EQ(Color32(Color::clear), Color32(0, 0, 0, 0));
}

TEST(MathColor, Color32ToColorDividesBy255AndRoundTrips) {
    const Color c = Color32(255, 51, 0, 128);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        const Color32 original(byte, byte, byte, byte);
        ASSERT_EQ(Color32(static_cast<Color>(original)), original) << v;
    }
}

TEST(MathColor, ArithmeticLerpAndGrayscale) {
    EXPECT_TRUE(Same(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1)));
    // Lerp clamps 3 to 1 and stops at white, while LerpUnclamped goes past the end.
    EXPECT_TRUE(Same(Color::Lerp(Color::black, Color::white, 3), Color::white));
    EXPECT_TRUE(Same(Color::LerpUnclamped(Color::clear, Color(1, 1, 1, 1), 2), Color(2, 2, 2, 2)));
    // Both sides come to (1, 1, 0, 2): sums are not clamped, alpha included.
    EXPECT_TRUE(Same(Color::red + Color::green, Color(2, 1, 0, 3) - Color(1, 0, 0, 1) + Color(0, 0, 0, 0)));
    EXPECT_TRUE(Same(Color(0.5f, 1, 1, 1) * Color(0.5f, 0.5f, 0, 1), Color(0.25f, 0.5f, 0, 1)));
    EXPECT_TRUE(Same(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f)));
    EXPECT_TRUE(Same(Color::white / 4, Color(0.25f, 0.25f, 0.25f, 0.25f)));
    EXPECT_NEAR(Color::white.grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::red.grayscale(), 0.299f, 1e-6f);
    EXPECT_NEAR(Color(0.2f, 0.4f, 0.6f, 1).grayscale(), 0.299f * 0.2f + 0.587f * 0.4f + 0.114f * 0.6f, 1e-6f);
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.5f, 0.5f, 0.5f + 0.5e-5f, 1));
    // The tolerance of == lies between these two differences, 0.5e-5 and 2e-5.
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1) != Color(0.5f, 0.5f, 0.5f + 2e-5f, 1));
    EXPECT_EQ(Color(1, 0, 0.5f, 1).ToString(), "RGBA(1.000, 0.000, 0.500, 1.000)");
    EXPECT_EQ(Color32(1, 2, 3, 4).ToString(), "RGBA(1, 2, 3, 4)");
    EXPECT_THROW(Color()[4], std::out_of_range);
}

TEST(MathColor, LinearAndGammaAreInverseAndKeepAlpha) {
    const Color gammaGray(0.5f, 0.5f, 0.5f, 0.3f);
    const Color linear = gammaGray.linear();
    EXPECT_NEAR(linear.r, 0.21404f, 1e-4f);
    EXPECT_EQ(linear.a, 0.3f);
    EXPECT_TRUE(Same(linear.gamma(), gammaGray));
    EXPECT_TRUE(Same(Color::white.linear(), Color::white));
    EXPECT_TRUE(Same(Color::black.gamma(), Color::black));
}

TEST(MathRect, EdgeSettersKeepTheOppositeEdge) {
    Rect r(10, 20, 30, 40);  // x 10..40, y 20..60
    r.set_xMin(15);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.width(), 25.0f);
    r.set_xMax(50);
    EXPECT_EQ(r.xMin(), 15.0f);
    EXPECT_EQ(r.width(), 35.0f);
    r.set_yMin(0);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.height(), 60.0f);
    r.set_yMax(10);
    EXPECT_EQ(r.yMin(), 0.0f);
    EXPECT_EQ(r.height(), 10.0f);
    // The rectangle is now x 15..50, y 0..10; set_min moves two edges and leaves the corner (50,
    // 10).
    r.set_min({0, -10});
    EXPECT_TRUE(Same(r.max(), Vector2(50, 10)));
    r.set_max({60, 30});
    EXPECT_TRUE(Same(r.min(), Vector2(0, -10)));
    EXPECT_TRUE(Same(r.size(), Vector2(60, 40)));
    // Moving an edge past the other one leaves a negative size, not a swapped rectangle.
    r.set_xMin(100);
    EXPECT_EQ(r.width(), -40.0f);
    EXPECT_EQ(r.xMax(), 60.0f);
}

TEST(MathRect, PlainSettersMoveOrResize) {
    Rect r(0, 0, 10, 20);
    // Half the size is taken off: 100 - 5 = 95 and 100 - 10 = 90.
    r.set_center({100, 100});
    EXPECT_TRUE(Same(r.position(), Vector2(95, 90)));
    EXPECT_TRUE(Same(r.size(), Vector2(10, 20)));
    r.set_x(1);
    EXPECT_EQ(r.xMax(), 11.0f);  // x moves the whole rectangle
    r.set_size({2, 3});
    // set_size keeps the start at (1, 90), so the far corner is (1 + 2, 90 + 3).
    EXPECT_TRUE(Same(r.max(), Vector2(3, 93)));
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 6) == Rect(1, 2, 3, 4));
    // A difference of 1e-4 already makes two rectangles unequal.
    EXPECT_FALSE(Rect(1, 2, 3, 4) == Rect(1, 2, 3, 4.0001f));
    EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
}

TEST(MathRect, ContainsAndOverlaps) {
    const Rect r(0, 0, 10, 10);
    struct Case { Vector2 p; bool inside; };
    // The lower edges belong to the rectangle and the upper ones do not, so two rectangles that
    // share an edge do not both claim its points.
    const Case cases[] = {{{0, 0}, true}, {{5, 5}, true}, {{10, 5}, false}, {{5, 10}, false},
                          {{-0.001f, 5}, false}, {{9.999f, 9.999f}, true}};
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.ToString();

    const Rect inverted(10, 10, -10, -10);  // the same area given from its far corner
    EXPECT_FALSE(inverted.Contains(Vector2(5, 5)));
    EXPECT_TRUE(inverted.Contains(Vector2(5, 5), true));
    EXPECT_FALSE(inverted.Contains(Vector2(0, 0), true));  // its far edge is exclusive

    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // shared edge
    EXPECT_FALSE(r.Overlaps(Rect(20, 20, 1, 1)));
    // Spans x 8..12 and y 4..8, but only when read with allowInverse.
    EXPECT_FALSE(r.Overlaps(Rect(12, 8, -4, -4)));
    EXPECT_TRUE(r.Overlaps(Rect(12, 8, -4, -4), true));
    EXPECT_TRUE(inverted.Overlaps(r, true));
}

TEST(MathRect, NormalisedCoordinates) {
    const Rect r(10, 20, 100, 50);
    EXPECT_TRUE(Same(Rect::NormalizedToPoint(r, {0.5f, 0.2f}), Vector2(60, 30)));
    // The fractions become (1, 0), which is the corner (10 + 100, 20).
    EXPECT_TRUE(Same(Rect::NormalizedToPoint(r, {2, -1}), Vector2(110, 20)));  // clamped
    EXPECT_TRUE(Same(Rect::PointToNormalized(r, {60, 30}), Vector2(0.5f, 0.2f)));
    EXPECT_TRUE(Same(Rect::PointToNormalized(r, {0, 1000}), Vector2(0, 1)));
    // A zero size leaves nothing to divide by; the result is 0 on both axes.
    EXPECT_TRUE(Same(Rect::PointToNormalized(Rect(5, 5, 0, 0), {7, 7}), Vector2::zero));  // empty rectangle
}

TEST(MathRectInt, OrderedEdgesAndOverlap) {
    RectInt r(10, 10, -4, 6);  // x spans 6..10
    EXPECT_EQ(r.xMin(), 6);
    EXPECT_EQ(r.xMax(), 10);
    EXPECT_EQ(r.yMax(), 16);
    // The overlap is the single cell x 9..10, y 15..16.
    EXPECT_TRUE(r.Overlaps(RectInt(9, 15, 5, 5)));
    EXPECT_FALSE(r.Overlaps(RectInt(10, 10, 5, 5)));  // shared edge
    EXPECT_TRUE(r.Contains({6, 10}));
    // The x of 10 given to the constructor is the excluded edge here, because the negative width
    // makes 6 the lower edge.
    EXPECT_FALSE(r.Contains({10, 10}));
    RectInt s(0, 0, 10, 10);
    s.set_xMin(4);
    EXPECT_EQ(s.width(), 6);
    EXPECT_EQ(s.xMax(), 10);
    // Takes two corners, so the size is (3 - 1, 5 - 2) = (2, 3).
    s.SetMinMax({1, 2}, {3, 5});
    EXPECT_EQ(s, RectInt(1, 2, 2, 3));
    EXPECT_EQ(s.size(), Vector2Int(2, 3));
    EXPECT_EQ(s.max(), Vector2Int(3, 5));
}

}  // namespace
}  // namespace engine
