/*
 * Checks the ownership rules of InlineFunction, a move-only style of use where a callable's
 * captures travel with it. A shared token's use count tells how many live callables hold a
 * capture, which exposes both leaks and double destruction.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/jobs/InlineFunction.h"

namespace engine::jobs::detail {
namespace {

// Small and large captures both run, move with their owner, and are destroyed exactly once.
TEST(InlineFunctionTest, KeepsCapturesAliveUntilDestroyedOnce) {
    auto token = std::make_shared<int>(7);
    std::array<char, 200> big{};
    big[0] = 3;
    {
        InlineFunction<int(int)> small = [token](int x) { return *token + x; };
        InlineFunction<int(int)> large = [token, big](int x) { return *token + big[0] + x; };
        // One reference for the local token and one for each of the two callables.
        EXPECT_EQ(token.use_count(), 3);
        EXPECT_EQ(small(1), 8);
        EXPECT_EQ(large(1), 11);

        InlineFunction<int(int)> moved = std::move(small);
        InlineFunction<int(int)> movedLarge;
        // Move assignment into an empty target, next to the move construction above it; both must
        // leave their source empty.
        movedLarge = std::move(large);
        EXPECT_FALSE(static_cast<bool>(small));
        EXPECT_FALSE(static_cast<bool>(large));
        EXPECT_EQ(moved(2), 9);
        EXPECT_EQ(movedLarge(2), 12);
        // Still 3, so the moves handed the captures over without leaving copies behind.
        EXPECT_EQ(token.use_count(), 3);

        moved = nullptr;
        // Assigning nullptr destroys the capture at once, not at the end of the scope.
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(InlineFunctionTest, EmptyStdFunctionStaysEmpty) {
    std::function<void()> none;
    // Emptiness must carry over, or the test for a callable would say yes to something that cannot
    // be called.
    InlineFunction<void()> f = std::move(none);
    EXPECT_FALSE(static_cast<bool>(f));
    InlineFunction<void()> g = std::function<void()>([] {});
    EXPECT_TRUE(static_cast<bool>(g));
}

}  // namespace
}  // namespace engine::jobs::detail
