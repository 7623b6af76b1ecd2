// The shared decoder never reads past the end and resumes after a bad byte; the encoder
// refuses what UTF-8 cannot carry.
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

// A broken sequence costs one byte at a time: in "a\xE0\xA4" the lead gives one replacement and
// the leftover continuation byte another. "\xC3" and "A" are separate literals because the hex
// escape would otherwise swallow the A.
TEST(Utf8Test, DecodesWholeAndMalformedSequences) {
    struct Case {
        const char* name;
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"ascii", "Ab", U"Ab"},
        {"two three four bytes", "\xC3\xA9\xE0\xA4\x85\xF0\x9F\x98\x80", U"\u00E9\u0905\U0001F600"},
        {"cut at the end", "a\xE0\xA4", U"a\uFFFD\uFFFD"},
        {"bad continuation resumes at it", "\xC3" "A", U"\uFFFDA"},
        {"stray continuation", "\x80z", U"\uFFFDz"},
        {"no lead of five bytes", "\xF8", U"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::DecodeUtf8(c.in), c.out) << c.name;
}

TEST(Utf8Test, EncodesAndReplacesWhatCannotBeCarried) {
    EXPECT_EQ(engine::EncodeUtf8(U"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    // A surrogate and a value above 0x10FFFF; neither can be written as an escape in a literal,
    // hence the number list.
    const std::u32string bad = {0xD800, 0x110000};
    EXPECT_EQ(engine::EncodeUtf8(bad), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // Starts in the middle of the first character.
    std::size_t i = 1;
    EXPECT_EQ(engine::DecodeUtf8At("\xC3\xA9\xC3\xA9", i), U'\uFFFD');
    EXPECT_EQ(i, 2u) << "a continuation byte alone is one replacement";
}

}  // namespace
