/*
 * Checks that the generator is repeatable and that its ranges have the right ends. The same seed
 * or a restored state must give the same draws, both for a separate RandomGenerator and for the
 * shared one behind Random. Float ranges include both ends, while integer ranges leave out the
 * maximum.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

namespace engine {
namespace {

std::vector<std::uint32_t> Draw(RandomGenerator& g, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(g.NextUInt());
    return out;
}

TEST(RandomTest, SameSeedSameSequenceAndRestoredStateRepeatsDraws) {
    RandomGenerator a(3334), b(3334), c(3335);
    auto first = Draw(a, 50);
    EXPECT_EQ(first, Draw(b, 50));
    EXPECT_NE(first, Draw(c, 50));

    RandomGenerator::State saved = a.state();
    // Elements of a braced list are evaluated left to right, so both lists draw in the same order
    // and can be compared.
    std::vector<float> draws = {a.value(), a.Range(-90.0f, 90.0f), static_cast<float>(a.Range(0, 100))};
    a.set_state(saved);
    EXPECT_EQ(draws, (std::vector<float>{a.value(), a.Range(-90.0f, 90.0f), static_cast<float>(a.Range(0, 100))}));
}

TEST(RandomTest, ProcessWideInstanceCanBeSeededAndReplaced) {
    Random::InitState(7);
    float seeded = Random::value();
    Random::SetGenerator(RandomGenerator(7));
    EXPECT_EQ(Random::value(), seeded);

    // Saving around a reseed leaves the shared sequence where it was.
    Random::InitState(1);
    RandomGenerator expected(1);
    // One draw is thrown away to keep step with the shared generator, so the last check compares
    // the second draw of seed 1 on both sides.
    expected.value();
    Random::value();
    auto saved = Random::state();
    Random::InitState(99);
    Random::Range(0, 10);
    Random::set_state(saved);
    EXPECT_EQ(Random::value(), expected.value());
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    // States whose next draw gives the lowest and the highest 23-bit value.
    RandomGenerator g;
    g.set_state({0, 1, 1, 0});
    EXPECT_EQ(g.Range(2.0f, 5.0f), 2.0f);
    g.set_state({0, 1, 1, 0x7FFFF0});
    EXPECT_EQ(g.Range(2.0f, 5.0f), 5.0f);
    // Set again because the draw before has already advanced the state.
    g.set_state({0, 1, 1, 0x7FFFF0});
    EXPECT_EQ(g.value(), 1.0f);

    RandomGenerator r(11);
    for (int i = 0; i < 10000; ++i) {
        float v = r.Range(-1.5f, 0.25f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 0.25f);
    }
}

TEST(RandomTest, IntRangeExcludesTheMaximum) {
    struct Case {
        int min, max;
        std::set<int> expected;
    };
    const Case cases[] = {
        {0, 5, {0, 1, 2, 3, 4}},
        {-2, 1, {-2, -1, 0}},
        {4, 4, {4}},
        {3, 0, {1, 2, 3}},  // reversed: (max, min]
    };
    RandomGenerator g(5);
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most five possible values, 2000 draws are ample to meet each of them, and the
        // fixed seed makes the outcome repeatable.
        for (int i = 0; i < 2000; ++i) seen.insert(g.Range(c.min, c.max));
        EXPECT_EQ(seen, c.expected) << c.min << ".." << c.max;
    }
    // The widest span neither overflows nor leaves the range.
    for (int i = 0; i < 1000; ++i) {
        // The difference between these bounds is 2^32 - 1, which does not fit an int.
        int v = g.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
    }
}

}  // namespace
}  // namespace engine
