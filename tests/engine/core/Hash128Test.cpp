/*
 * Checks that a 128-bit hash of a text prints as 32 lower-case hex digits and compares by value.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/Hash128.h"

namespace {

TEST(Hash128, TextGivesItsDigestAsLowerCaseHex) {
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"https://example.test/a.png?x=1", nullptr},
    };
    for (const Case& c : cases) {
        const engine::Hash128 h = engine::Hash128::Compute(c.text);
        const std::string s = h.ToString();
        ASSERT_EQ(s.size(), 32u);
        // A null hex marks a text for which only the length and the digits are checked.
        if (c.hex) {
            EXPECT_EQ(s, c.hex) << c.text;
        }
        EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST(Hash128, WordsPrintFirstWordFirstWithLeadingZeros) {
    // Each word fills 16 digits, so 1 prints as fifteen zeros and a 1.
    EXPECT_EQ(engine::Hash128(1, 0xabcdef).ToString(), "00000000000000010000000000abcdef");
}

TEST(Hash128, EqualityAndHashFollowTheWords) {
    const engine::Hash128 a = engine::Hash128::Compute("a"), b = engine::Hash128::Compute("b");
    EXPECT_EQ(a, engine::Hash128::Compute("a"));
    EXPECT_NE(a, b);
    std::unordered_set<engine::Hash128> set{a, b, a};
    // The second a is a duplicate, so two entries remain.
    EXPECT_EQ(set.size(), 2u);
}

}  // namespace
