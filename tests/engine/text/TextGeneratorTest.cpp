/*
 * Lays out strings with a single TextGenerator and compares the lines, vertices, cursors and
 * preferred sizes with numbers worked out by hand. The fixture supplies a fixed-size font and a
 * dynamic one, and most expectations follow from two ratios: a character advances half the font
 * size and a line is 1.2 sizes high. Populate must run before the generator's lines or vertices
 * are read, since they describe the last populated text, while the preferred sizes take the text
 * and settings as arguments. Glyphs enter the font's texture as a side effect of generating, which
 * the last test follows through a static event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"
#include "support/TestPlayer.h"

namespace engine::text {
namespace {

// The members are built anew for each test, so glyph counts and generator state start fresh. The
// advance ratios are set on the fixed font alone; the dynamic font keeps half a size for its
// characters.
class TextGeneratorTest : public ::testing::Test {
protected:
    TextGeneratorTest() {
        // 20 pixels, half a size per character, 'i' a quarter, 'W' a whole size.
        fixed->SetAdvanceRatio(U'i', 0.25f);
        fixed->SetAdvanceRatio(U'W', 1.0f);
    }
    // The destructor body runs before the members are destroyed, so the fonts go while the player
    // still exists.
    ~TextGeneratorTest() override {
        Object::DestroyImmediate(fixed);
        Object::DestroyImmediate(dynamicFont);
    }
    // With the centred pivot the default extents span -50 to 50 on both axes, which is where the
    // expected positions below come from.
    TextGenerationSettings Settings(Font* font, Vector2 extents = {100, 100}) {
        TextGenerationSettings s;
        s.font = font;
        s.fontSize = 20;
        s.generationExtents = extents;
        s.pivot = {0.5f, 0.5f};
        return s;
    }
    // The text of each generated line.
    std::vector<std::string> Lines(const TextGenerator& g, const std::string& text) {
        // Cuts the text at the start index of each generated line. The indices count characters
        // without tags, so the cut is made in the stripped text; tags that are not recognised stay
        // in it. Spaces and line breaks at the ends are trimmed, so a wrapped line compares equal
        // whichever line holds the space it broke at.
        std::vector<std::string> out;
        const auto source = DecodeUtf8(text);
        std::vector<int> starts;
        for (const auto& l : g.lines()) starts.push_back(l.startCharIdx);
        const auto stripped = StripRichText(source);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            // A line ends where the next one starts, and the last line ends with the text.
            const std::size_t end = i + 1 < starts.size() ? static_cast<std::size_t>(starts[i + 1]) : stripped.size();
            std::u32string line = stripped.substr(static_cast<std::size_t>(starts[i]), end - static_cast<std::size_t>(starts[i]));
            while (!line.empty() && (line.back() == U' ' || line.back() == U'\n')) line.pop_back();
            while (!line.empty() && line.front() == U' ') line.erase(line.begin());
            out.push_back(EncodeUtf8(line));
        }
        return out;
    }

    testing_support::TestPlayer player;
    Font* fixed = Object::Create<Font>("Fixed", false, 20);
    Font* dynamicFont = Object::Create<Font>("Dynamic", true, 16);
    TextGenerator g;
};

// At 10 a character "aaa bbb" is 70 wide: it breaks at a wrap width of 50 and stays whole at 80. A
// word wider than the line is split between characters, as "aaaaa" is at 25. An unknown tag or a
// closing tag without its opening one is plain text, so "<x>a" counts four characters and measures
// 40.
TEST_F(TextGeneratorTest, MetricsOfAFixedFont) {
    struct Case {
        const char* text;
        float wrapWidth;  // 0: no wrapping
        float preferredWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"abc", 0, 30, {"abc"}},
        {"iW", 0, 25, {"iW"}},
        {"aaa bbb ccc", 50, 110, {"aaa", "bbb", "ccc"}},
        {"aaa bbb ccc", 80, 110, {"aaa bbb", "ccc"}},
        {"aaaaa", 25, 50, {"aa", "aa", "a"}},
        {"ab\ncd", 0, 20, {"ab", "cd"}},
        {"<b>ab</b><size=40>c</size>", 0, 30, {"abc"}},
        {"<x>a", 0, 40, {"<x>a"}},
        {"a</b>", 0, 50, {"a</b>"}},
        {"<color=#ff0000>ab</color>", 0, 20, {"ab"}},
    };
    for (const Case& c : cases) {
        auto s = Settings(fixed, {c.wrapWidth > 0 ? c.wrapWidth : 1000, 1000});
        s.fontSize = 55;  // a fixed-size font keeps its own size
        if (c.wrapWidth <= 0) s.horizontalOverflow = HorizontalWrapMode::Overflow;
        ASSERT_TRUE(g.Populate(c.text, s)) << c.text;
        // The preferred width ignores wrapping: it is 110 for "aaa bbb ccc" at both wrap widths.
        EXPECT_FLOAT_EQ(g.GetPreferredWidth(c.text, s), c.preferredWidth) << c.text;
        EXPECT_EQ(Lines(g, c.text), c.lines) << c.text;
        // The preferred height does follow wrapping, at 24 for each line produced.
        EXPECT_FLOAT_EQ(g.GetPreferredHeight(c.text, s), 24.0f * static_cast<float>(c.lines.size())) << c.text;
        EXPECT_EQ(g.fontSizeUsedForBestFit(), 20) << c.text;
    }
}

// The two characters at 20 advance 10 each and the one at 40 advances 20, which makes 40. The line
// height is 1.2 × 40 = 48.
TEST_F(TextGeneratorTest, SizeTagsColoursAndLineHeightsOfADynamicFont) {
    auto s = Settings(dynamicFont);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    const char* text = "ab<size=40><color=red>c</color></size>";
    ASSERT_TRUE(g.Populate(text, s));
    EXPECT_FLOAT_EQ(g.GetPreferredWidth(text, s), 40);
    EXPECT_FLOAT_EQ(g.GetPreferredHeight(text, s), 48) << "the line is as high as its largest size";
    // Three glyphs and the end quad, four vertices each; the coloured "c" therefore starts at
    // vertex 8.
    ASSERT_EQ(g.vertexCount(), 16);
    EXPECT_EQ(g.verts()[8].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(g.verts()[0].color, Color32(255, 255, 255, 255));
    // The glyphs share the baseline: the small ones stand on the large one's bottom.
    EXPECT_FLOAT_EQ(g.verts()[0].position.y, g.verts()[8].position.y);
    // Vertex 0 of a quad is its bottom left and vertex 1 its top left, so their difference is the
    // glyph's height, equal to its size.
    EXPECT_FLOAT_EQ(g.verts()[9].position.y - g.verts()[8].position.y, 40);
    EXPECT_FLOAT_EQ(g.verts()[1].position.y - g.verts()[0].position.y, 20);
}

// "ab" is a block of 20 by 24 in a box from -50 to 50. Centred it starts at -10 with its top at
// 12; at the lower right it starts at 50 - 20 = 30 with its top at -50 + 24 = -26. With " ab " the
// line is 40 wide and starts at 10, so the first glyph stands at 20 after the space; aligning by
// geometry leaves the outer spaces out and moves it to 30.
TEST_F(TextGeneratorTest, AlignmentPlacesTheBlockInsideTheExtents) {
    struct Case {
        TextAnchor anchor;
        bool byGeometry;
        const char* text;
        float firstGlyphX, firstGlyphTop;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, false, "ab", -50, 50},
        {TextAnchor::MiddleCenter, false, "ab", -10, 12},
        {TextAnchor::LowerRight, false, "ab", 30, -26},
        {TextAnchor::UpperRight, false, " ab ", 20, 50},
        {TextAnchor::UpperRight, true, " ab ", 30, 50},
    };
    for (const Case& c : cases) {
        auto s = Settings(fixed);
        s.textAnchor = c.anchor;
        s.alignByGeometry = c.byGeometry;
        ASSERT_TRUE(g.Populate(c.text, s));
        ASSERT_GE(g.vertexCount(), 4);
        EXPECT_FLOAT_EQ(g.verts()[0].position.x, c.firstGlyphX) << static_cast<int>(c.anchor) << c.byGeometry;
        EXPECT_FLOAT_EQ(g.verts()[1].position.y, c.firstGlyphTop) << static_cast<int>(c.anchor);
        // The glyph is 20 high and hangs from the top of its line of 24, leaving the other 4 units
        // below it.
        EXPECT_FLOAT_EQ(g.verts()[0].position.y, c.firstGlyphTop - 20);
    }
    auto s = Settings(fixed, {100, 50});
    s.pivot = {0, 0};
    ASSERT_TRUE(g.Populate("ab", s));
    EXPECT_FLOAT_EQ(g.verts()[0].position.x, 0) << "positions are relative to the pivot";
    EXPECT_FLOAT_EQ(g.verts()[1].position.y, 50);
    // The block's lower edge is the box's top less one line: 50 - 24 = 26.
    EXPECT_EQ(g.rectExtents(), Rect(0, 26, 20, 24));
}

// The result is the largest whole size whose text fits both extents, even where the overflow modes
// would let it run out. At 26 "abcd" would be 31.2 high in a box of 30, and at 21 ten characters
// would be 105 wide in 100.
TEST_F(TextGeneratorTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        Vector2 extents;
        HorizontalWrapMode wrap;
        int min, max, expected;
    };
    const Case cases[] = {
        {"abcd", {100, 30}, HorizontalWrapMode::Wrap, 10, 40, 25},           // 1.2 × 25 = 30
        {"abcdefghij", {100, 1000}, HorizontalWrapMode::Overflow, 10, 40, 20},  // 10 × 10 = 100
        {"abcd", {100, 30}, HorizontalWrapMode::Wrap, 50, 20, 20},           // the minimum is above the maximum
        {"abcd", {100, 1}, HorizontalWrapMode::Wrap, 10, 40, 10},            // nothing fits: the minimum
    };
    for (const Case& c : cases) {
        // The settings still ask for size 20, yet 25 is picked: only the minimum and maximum bound
        // the search.
        auto s = Settings(dynamicFont, c.extents);
        s.resizeTextForBestFit = true;
        s.resizeTextMinSize = c.min;
        s.resizeTextMaxSize = c.max;
        s.horizontalOverflow = c.wrap;
        s.verticalOverflow = VerticalWrapMode::Overflow;
        ASSERT_TRUE(g.Populate(c.text, s)) << c.text;
        EXPECT_EQ(g.fontSizeUsedForBestFit(), c.expected) << c.text << " " << c.min << ".." << c.max;
    }
    auto s = Settings(fixed, {100, 1});
    s.resizeTextForBestFit = true;
    ASSERT_TRUE(g.Populate("abcd", s));
    EXPECT_EQ(g.fontSizeUsedForBestFit(), 20) << "a fixed-size font does not resize";
}

// Spaces, tabs, line breaks and tags get no quad, though an empty line still counts as a line. The
// end quad is there even when no line fits, so the vertex count is then 4 and not 0.
TEST_F(TextGeneratorTest, FourVerticesPerGlyphAndOneEndQuad) {
    struct Case {
        const char* text;
        Vector2 extents;
        int glyphs;
        int lines;
    };
    const Case cases[] = {
        {"", {100, 100}, 0, 1},
        {"a b\tc", {100, 100}, 3, 1},
        {"<b>a</b>\n\nb", {100, 100}, 2, 3},
        {"a\nb\nc", {100, 50}, 2, 2},  // two lines of 24 fit, the third is truncated
        {"a\nb\nc", {100, 10}, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(g.Populate(c.text, Settings(fixed, c.extents))) << c.text;
        EXPECT_EQ(g.vertexCount(), 4 * c.glyphs + 4) << c.text;
        EXPECT_EQ(g.characterCountVisible(), c.glyphs) << c.text;
        EXPECT_EQ(g.lineCount(), c.lines) << c.text;
        // The last vertex lies on the first vertex of the same quad, so the quad has no area.
        const auto& end = g.verts().back();
        EXPECT_EQ(end.position, g.verts()[g.verts().size() - 4].position) << "the end quad is empty";
    }
    ASSERT_TRUE(g.Populate("ab", Settings(fixed)));
    EXPECT_EQ(g.characterCount(), 3) << "one per character and the end cursor";
    // The entry after the last character holds the cursor behind it: the left edge plus two
    // advances of 10.
    EXPECT_FLOAT_EQ(g.characters()[2].cursorPos.x, -50 + 20);
}

// Without a font, with a size of zero or less, or with extents that are not finite, Populate
// returns false and clears the generator. A fixed font's own size counts here, so one of size 0
// fails although the settings ask for 20.
TEST_F(TextGeneratorTest, BadSettingsGiveAnEmptyLayout) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        TextGenerationSettings settings;
    };
    TextGenerationSettings noFont = Settings(nullptr);
    TextGenerationSettings zero = Settings(dynamicFont);
    zero.fontSize = 0;
    TextGenerationSettings negative = Settings(dynamicFont);
    negative.fontSize = -3;
    TextGenerationSettings infinite = Settings(dynamicFont, {inf, 10});
    TextGenerationSettings nan = Settings(dynamicFont, {10, std::nanf("")});
    TextGenerationSettings fixedZero = Settings(fixed);
    Font zeroFont("Zero", false, 0);
    fixedZero.font = &zeroFont;
    const Case cases[] = {{"no font", noFont},          {"size 0", zero},         {"negative size", negative},
                          {"infinite extents", infinite}, {"NaN extents", nan},   {"fixed font of size 0", fixedZero}};
    for (const Case& c : cases) {
        // A good text goes in first, so the zero counts below prove that the failed call cleared
        // the old result.
        ASSERT_TRUE(g.Populate("ok", Settings(fixed)));
        EXPECT_FALSE(g.Populate("abc", c.settings, "Label")) << c.name;
        EXPECT_EQ(g.vertexCount(), 0) << c.name;
        EXPECT_EQ(g.lineCount(), 0) << c.name;
        EXPECT_EQ(g.characterCount(), 0) << c.name;
        EXPECT_EQ(g.GetPreferredWidth("abc", c.settings), 0) << c.name;
    }
    // The name given to Populate appears in the log, with one message for each failed call.
    EXPECT_EQ(player.log().Count("Text of Label is not generated"), std::size(cases));
}

// Three new glyphs in one text raise a single event. Glyphs are known by character and size, so
// "a" at 30 joins "a", "b" and "c" at 20 and makes four; the space adds none.
TEST_F(TextGeneratorTest, TheTextureRebuiltEventComesOnlyForNewGlyphs) {
    std::vector<Font*> rebuilt;
    Event<Font*>::Handler handler([&](Font* f) { rebuilt.push_back(f); });
    // The event is static and outlives the test, while the handler writes to a local vector, hence
    // the removal at the end.
    Font::textureRebuilt().Add(handler);
    auto s = Settings(dynamicFont);
    ASSERT_TRUE(g.Populate("abc", s));
    EXPECT_EQ(rebuilt, std::vector<Font*>{dynamicFont});
    ASSERT_TRUE(g.Populate("cab ba", s));
    EXPECT_EQ(rebuilt.size(), 1u) << "known glyphs enter nothing";
    s.fontSize = 30;
    ASSERT_TRUE(g.Populate("a", s));
    EXPECT_EQ(rebuilt.size(), 2u) << "a new size is a new glyph";
    EXPECT_EQ(dynamicFont->glyphCount(), 4u);
    CharacterInfo info;
    ASSERT_TRUE(dynamicFont->GetCharacterInfo(U'a', 30, FontStyle::Normal, info));
    EXPECT_GT(info.uv.width(), 0);
    EXPECT_FLOAT_EQ(g.verts()[0].uv0.x, info.uv.xMin()) << "the quad reads its glyph's place in the texture";
    ASSERT_NE(dynamicFont->texture(), nullptr);
    EXPECT_EQ(dynamicFont->material()->mainTexture(), dynamicFont->texture());

    // Filling the texture makes it grow; the glyphs' uvs move.
    std::u32string many;
    // Four hundred different characters at size 40: even at 20 by 40 pixels apiece they need
    // 320000 pixels, against 65536 in a texture of 256 by 256.
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) many.push_back(c);
    s.fontSize = 40;
    ASSERT_TRUE(g.Populate(EncodeUtf8(many), s));
    EXPECT_GT(dynamicFont->textureSize().x * dynamicFont->textureSize().y, 256 * 256);
    // The material must show the current texture after the growth too, or the new uvs would read
    // the wrong image.
    EXPECT_EQ(dynamicFont->material()->mainTexture(), dynamicFont->texture());
    Font::textureRebuilt().Remove(handler);
}

}  // namespace
}  // namespace engine::text
