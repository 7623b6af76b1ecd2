/*
 * Parses rich text with and without the text mesh tags and compares the characters left over, then
 * the alpha and link index that the tags give to each character.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

namespace {

using namespace engine::text;

// Joins the characters of the elements, so what is missing from the result was taken as a tag.
std::u32string Shown(const std::vector<TextElement>& elements) {
    std::u32string out;
    for (const TextElement& e : elements) out.push_back(e.ch);
    return out;
}

// With the flag off these tags stay as visible text; an unknown name stays in both modes, and a
// common tag such as b goes in both.
TEST(TextMeshTags, NamesAreRemovedOnlyForTextMeshTexts) {
    struct Case {
        std::u32string in, textMesh, plain;
    };
    const Case cases[] = {
        {U"<u>a</u>", U"a", U"<u>a</u>"},
        {U"<align=right>a", U"a", U"<align=right>a"},
        {U"<font=\"Bold\">a</font>", U"a", U"<font=\"Bold\">a</font>"},
        {U"<link=\"id\">a</link>", U"a", U"<link=\"id\">a</link>"},
        {U"<nosuch>a", U"<nosuch>a", U"<nosuch>a"},
        {U"<b>a</b>", U"a", U"a"},
    };
    for (const Case& c : cases) {
        RichTextStyle mesh;
        mesh.textMeshTags = true;
        EXPECT_EQ(Shown(ParseRichText(c.in, true, mesh)), c.textMesh);
        EXPECT_EQ(Shown(ParseRichText(c.in, true, RichTextStyle{})), c.plain);
    }
}

TEST(TextMeshTags, AlphaAndLinksTakeEffect) {
    std::vector<std::string> links;
    RichTextStyle mesh;
    mesh.textMeshTags = true;
    mesh.links = &links;
    // Each link's id joins the list when met, and its characters hold the index: 0 for "b" and
    // "c", 1 for "d", -1 outside links. Hex 80 is 128 of 255.
    const auto e = ParseRichText(U"a<link=\"first\">b<alpha=#80>c</alpha></link><link=two>d</link>", true, mesh);
    ASSERT_EQ(Shown(e), U"abcd");
    EXPECT_EQ(links, (std::vector<std::string>{"first", "two"}));
    EXPECT_EQ(e[0].link, -1);
    EXPECT_EQ(e[1].link, 0);
    EXPECT_EQ(e[2].link, 0);
    EXPECT_EQ(e[3].link, 1);
    EXPECT_NEAR(e[2].color.a, 128.0f / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(e[1].color.a, 1.0f);
}

}  // namespace
