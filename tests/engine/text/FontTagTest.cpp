/*
 * Checks that a font tag in a text switches the font for a run of characters and sends their quads
 * to that font's own material. The fixture lays out one text mesh with a default font and keeps a
 * second font that tags can refer to by name. Setting the text and then reading textInfo gives the
 * layout, where characters point to a material and to a first vertex inside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/text/Font.h"
#include "engine/text/TextMesh.h"
#include "support/LogCapture.h"
#include "support/TestPlayer.h"

namespace engine::text {
namespace {

class FontTagTest : public ::testing::Test {
protected:
    FontTagTest() {
        // At font size 10 a ratio of 1 makes the w 10 units wide, while the same letter in the
        // text's own font takes 5. The width test depends on this difference.
        wide->SetAdvanceRatio(U'w', 1.0f);
        mesh->set_font(own);
        mesh->set_fontSize(10);
        // The box is far wider than the texts, so no line wraps.
        mesh->set_rectSize({1000, 100});
        mesh->set_alignment(TextAnchor::UpperLeft);
    }
    ~FontTagTest() override {
        // The mesh goes first because it still uses the fonts destroyed after it.
        Object::DestroyImmediate(mesh->gameObject());
        Object::DestroyImmediate(wide);
        Object::DestroyImmediate(own);
    }

    // Per material: how many quads it holds.
    static std::vector<std::size_t> QuadsPerMaterial(const TextInfo& info) {
        std::vector<std::size_t> out;
        for (const TextMeshInfo& m : info.meshInfo) out.push_back(m.vertices.size() / 4);
        return out;
    }

    // The player is declared first, so it exists before the fonts and the mesh are created and is
    // destroyed after them.
    testing_support::TestPlayer player;
    Font* own = Object::Create<Font>("FontTagOwn", true, 16);
    Font* wide = Object::Create<Font>("FontTagWide", true, 16);
    TextMesh* mesh = GameObject::Create("Sign")->AddComponent<TextMesh>();
};

TEST_F(FontTagTest, RunsOfAnotherFontGoToTheirOwnMaterial) {
    struct Case {
        const char* text;
        std::vector<std::size_t> quads;  // per material, the text's own first
        std::vector<int> materials;      // per character
    };
    // The nested row shows that a closing tag returns to the font before it, not straight to the
    // text's own. A stray closing tag or a tag without a name changes nothing. In "a b" the space
    // has a character entry but no quad, and the text's own material keeps its slot with zero
    // quads.
    const Case cases[] = {
        {"ab<font=\"FontTagWide\">wxy</font>c", {3, 3}, {0, 0, 1, 1, 1, 0}},
        {"<font=FontTagWide>a<font=FontTagOwn>b</font>c</font>d", {2, 2}, {1, 0, 1, 0}},
        {"a</font>b", {2}, {0, 0}},
        {"<font>a</font>b", {2}, {0, 0}},
        {"<font=FontTagWide>a b", {0, 2}, {1, 1, 1}},
        {"<font=\"FontTagOwn\">ab</font>", {2}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mesh->set_text(c.text);
        const TextInfo& info = mesh->textInfo();
        EXPECT_EQ(QuadsPerMaterial(info), c.quads);
        ASSERT_EQ(info.characterInfo.size(), c.materials.size());
        for (std::size_t i = 0; i < c.materials.size(); ++i) EXPECT_EQ(info.characterInfo[i].materialReferenceIndex, c.materials[i]) << i;
        ASSERT_GE(info.meshInfo.size(), 1u);
        // Slot 0 belongs to the text's own font even when no character uses it.
        EXPECT_EQ(info.meshInfo[0].material, own->material());
        if (info.meshInfo.size() > 1) {
            EXPECT_EQ(info.meshInfo[1].material, wide->material());
        }
    }
}

TEST_F(FontTagTest, GlyphsAreMeasuredAndDrawnWithTheirFont) {
    mesh->set_text("a<font=FontTagWide>w</font>w");
    const TextInfo& info = mesh->textInfo();
    ASSERT_EQ(info.meshInfo.size(), 2u);
    EXPECT_FLOAT_EQ(mesh->preferredWidth(), 5 + 10 + 5) << "only the tagged w is wide";
    // The tagged w is the first quad of the second material and lies after the a.
    const TextCharacterInfo& w = info.characterInfo[1];
    EXPECT_EQ(w.materialReferenceIndex, 1);
    // Vertex indices count from zero in each material, so the second character of the text can
    // start at 0.
    EXPECT_EQ(w.vertexIndex, 0);
    const auto& quad = info.meshInfo[1].vertices;
    // Vertices 0 and 2 are opposite corners, so their x difference is the quad's width.
    EXPECT_FLOAT_EQ(quad[2].position.x - quad[0].position.x, 10);
    EXPECT_FLOAT_EQ(quad[0].position.x, info.meshInfo[0].vertices[0].position.x + 5);
    EXPECT_EQ(info.characterInfo[2].vertexIndex, 4) << "the last w is the text font's second quad";
    CharacterInfo glyph;
    // The glyph is looked up at the mesh's font size, because that is the size the layout asked
    // for.
    EXPECT_TRUE(wide->GetCharacterInfo(U'w', 10, FontStyle::Normal, glyph)) << "the glyph entered its own font's texture";
}

TEST_F(FontTagTest, UnknownFontWarnsOnceAndKeepsTheTextsFont) {
    // The capture starts before the first text is set, so it also sees the first warning.
    testing_support::LogCapture log;
    mesh->set_text("a<font=\"FontTagMissing\">bc</font>d");
    const TextInfo& info = mesh->textInfo();
    // An unknown name makes no material: all four characters, including the tagged ones, stay in
    // the single material.
    EXPECT_EQ(QuadsPerMaterial(info), std::vector<std::size_t>{4});
    mesh->set_text("<font=FontTagMissing>x</font><font=FontTagMissing>y");
    EXPECT_EQ(QuadsPerMaterial(mesh->textInfo()), std::vector<std::size_t>{2});
    // The missing name was met in three tags over two texts but is logged once.
    EXPECT_EQ(log.Count("FontTagMissing"), 1u);
}

TEST_F(FontTagTest, AFontDestroyedAfterALayoutIsNotUsedAgain) {
    // The test destroys this font itself, so the fixture does not keep it.
    Font* passing = Object::Create<Font>("FontTagPassing", true, 16);
    mesh->set_text("a<font=FontTagPassing>b");
    EXPECT_EQ(QuadsPerMaterial(mesh->textInfo()), (std::vector<std::size_t>{1, 1}));
    Object::DestroyImmediate(passing);
    testing_support::LogCapture log;
    // The text was not set again, yet reading the layout after the font is gone builds it anew.
    // The b falls back to the text's own font, which gives two quads in one material.
    EXPECT_EQ(QuadsPerMaterial(mesh->textInfo()), std::vector<std::size_t>{2});
}

}  // namespace
}  // namespace engine::text
