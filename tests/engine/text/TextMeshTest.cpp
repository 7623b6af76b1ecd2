#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/text/Font.h"
#include "engine/text/TextMesh.h"
#include "support/TestPlayer.h"

namespace engine::text {
namespace {

// The change event is static, so the handler is removed again in the destructor, before the vector
// it fills is gone. It is added in the constructor's body, after the mesh member exists, so
// creating the mesh is not recorded.
class TextMeshTest : public ::testing::Test {
protected:
    TextMeshTest() { TextMesh::textChanged().Add(handler); }
    ~TextMeshTest() override { TextMesh::textChanged().Remove(handler); }

    testing_support::TestPlayer player;
    std::vector<TextMesh*> changed;
    Event<TextMesh*>::Handler handler{[this](TextMesh* t) { changed.push_back(t); }};
    TextMesh* mesh = GameObject::Create("Plate")->AddComponent<TextMesh>();
};

// Setting the same text again raises nothing, because the value does not change. The vector then
// holds one entry for each setter that altered the layout.
TEST_F(TextMeshTest, TextChangedIsRaisedOncePerChange) {
    mesh->set_fontSize(20);
    mesh->set_text("hello");
    mesh->set_text("hello");
    mesh->set_color(Color::red);
    mesh->set_alignment(TextAnchor::UpperLeft);
    EXPECT_EQ(changed, (std::vector<TextMesh*>{mesh, mesh, mesh})) << "size, text and alignment; colour moves nothing";
    changed.clear();
    mesh->set_enabled(false);
    mesh->set_text("a");
    mesh->set_text("ab");
    EXPECT_TRUE(changed.empty());
    mesh->set_enabled(true);
    EXPECT_EQ(changed, std::vector<TextMesh*>{mesh}) << "changes while disabled are reported once on enabling";
    // Nothing changed while it was disabled this time, so enabling adds no second entry.
    mesh->set_enabled(false);
    mesh->set_enabled(true);
    EXPECT_EQ(changed.size(), 1u);
}

// Nine characters of 5 make a preferred width of 45 whatever the rect. In a width of 22 the text
// breaks into two words of 20, so the rendered width is that of the widest line.
TEST_F(TextMeshTest, MeasuresFollowTheLayout) {
    mesh->set_fontSize(10);
    mesh->set_rectSize({22, 100});
    mesh->set_text("abcd efgh");
    EXPECT_FLOAT_EQ(mesh->preferredWidth(), 45);
    EXPECT_FLOAT_EQ(mesh->preferredHeight(), 24) << "wrapped into two lines";
    EXPECT_FLOAT_EQ(mesh->renderedWidth(), 20);
    EXPECT_FLOAT_EQ(mesh->renderedHeight(), 24);
    // Eight glyphs of four vertices: neither the space nor an end cursor adds a quad.
    EXPECT_EQ(mesh->vertices().size(), 8u * 4u);
    mesh->set_enableWordWrapping(false);
    EXPECT_FLOAT_EQ(mesh->renderedWidth(), 45);
    EXPECT_FLOAT_EQ(mesh->renderedHeight(), 12);
    mesh->set_text("");
    EXPECT_FLOAT_EQ(mesh->preferredWidth(), 0);
    // An empty text measures zero in height too, not one line.
    EXPECT_FLOAT_EQ(mesh->preferredHeight(), 0);
}

TEST_F(TextMeshTest, MaterialAndSpriteAsset) {
    EXPECT_EQ(mesh->fontSharedMaterial(), mesh->font()->material()) << "the font's material until one is set";
    auto* own = Object::Create<render::Material>();
    mesh->set_fontSharedMaterial(own);
    EXPECT_EQ(mesh->fontSharedMaterial(), own);

    auto* asset = Object::Create<SpriteAsset>();
    asset->sprites().push_back({"smile", Rect(0, 0, 0.5f, 0.5f)});
    // The default is static and is read when a text is created, so it is set before the second
    // text. It is reset below before the asset is destroyed, so that later texts do not pick up a
    // dead one.
    TextMesh::set_defaultSpriteAsset(asset);
    auto* second = GameObject::Create("Signature")->AddComponent<TextMesh>();
    EXPECT_EQ(second->spriteAsset(), asset) << "new texts take the default asset";
    // The clone is an object of its own with the same sprites; it is destroyed separately. An
    // unknown name gives -1.
    SpriteAsset* copy = asset->Clone();
    EXPECT_EQ(copy->IndexOf("smile"), 0);
    EXPECT_EQ(copy->IndexOf("frown"), -1);
    second->set_fontSize(10);
    second->set_text("a<sprite name=smile>b");
    EXPECT_FLOAT_EQ(second->preferredWidth(), 5 + 10 + 5) << "an inline sprite is one size wide";
    TextMesh::set_defaultSpriteAsset(nullptr);
    Object::DestroyImmediate(copy);
    Object::DestroyImmediate(asset);
    Object::DestroyImmediate(own);
}

}  // namespace
}  // namespace engine::text

namespace engine::text {
namespace {

// x of each glyph's bottom-left corner.
std::vector<float> GlyphX(const TextMeshBase& t) {
    std::vector<float> xs;
    const auto v = t.vertices();
    // Glyphs take four vertices each, the bottom-left one first.
    for (std::size_t i = 0; i < v.size(); i += 4) xs.push_back(v[i].position.x);
    return xs;
}

// The rect spans -20 to 20 and "ab" is 10 wide. Margins of 4 on the left and 6 on the right leave
// -16 to 14, so right alignment starts at 14 - 10 = 4, and centring about -1 starts at -6.
TEST_F(TextMeshTest, HorizontalAlignmentAndMarginsPlaceTheLines) {
    mesh->set_fontSize(10);  // 5 units a character
    mesh->set_rectSize({40, 100});
    mesh->set_text("ab");
    EXPECT_EQ(mesh->horizontalAlignment(), HorizontalAlignmentOptions::Center) << "read from the alignment the text had";
    EXPECT_EQ(GlyphX(*mesh), (std::vector<float>{-5, 0}));
    struct Case {
        HorizontalAlignmentOptions align;
        Vector4 margin;
        float firstX;
    };
    const Case cases[] = {
        {HorizontalAlignmentOptions::Left, {}, -20},
        {HorizontalAlignmentOptions::Right, {}, 10},
        {HorizontalAlignmentOptions::Left, {4, 0, 6, 0}, -16},
        {HorizontalAlignmentOptions::Right, {4, 0, 6, 0}, 4},
        {HorizontalAlignmentOptions::Center, {4, 0, 6, 0}, -6},
    };
    for (const Case& c : cases) {
        mesh->set_horizontalAlignment(c.align);
        mesh->set_margin(c.margin);
        // Anchors are numbered row by row in threes and the middle row starts at 3, so the
        // horizontal option is added to it.
        EXPECT_EQ(mesh->alignment(), static_cast<TextAnchor>(3 + static_cast<int>(c.align))) << "the row stays middle";
        EXPECT_FLOAT_EQ(GlyphX(*mesh).at(0), c.firstX) << static_cast<int>(c.align) << " margin " << c.margin.x;
    }
    EXPECT_FLOAT_EQ(mesh->preferredWidth(), 20) << "the text and both side margins";
    // The order is left, top, right, bottom: the first line's top drops from 50 to 20, and 30 + 40
    // joins the preferred height.
    mesh->set_margin({0, 30, 0, 40});
    mesh->set_alignment(TextAnchor::UpperLeft);
    EXPECT_FLOAT_EQ(mesh->vertices().at(1).position.y, 50 - 30) << "the top margin lowers the first line";
    EXPECT_FLOAT_EQ(mesh->preferredHeight(), 12 + 70);
}

// The width of 40 holds eight characters, so the text breaks after "ab cd". Only spaces are
// stretched: "c" moves from -5 to 10, while the letters within a word stay 5 apart.
TEST_F(TextMeshTest, JustifiedLinesFillTheWidthButNotAParagraphsLast) {
    mesh->set_fontSize(10);
    mesh->set_rectSize({40, 100});
    mesh->set_horizontalAlignment(HorizontalAlignmentOptions::Justified);
    EXPECT_EQ(mesh->horizontalAlignment(), HorizontalAlignmentOptions::Justified);
    mesh->set_text("ab cd efgh ij");
    // "ab cd" (25 wide) gains 15 at its one space and ends at the right edge; the last line stands left.
    EXPECT_EQ(GlyphX(*mesh), (std::vector<float>{-20, -15, 10, 15, -20, -15, -10, -5, 5, 10}));
    // Both lines now end a paragraph, so neither is stretched and "c" stands at -5.
    mesh->set_text("ab cd\nefgh");
    EXPECT_EQ(GlyphX(*mesh), (std::vector<float>{-20, -15, -5, 0, -20, -15, -10, -5})) << "a line break ends a paragraph";
    mesh->set_horizontalAlignment(HorizontalAlignmentOptions::Right);
    EXPECT_EQ(mesh->alignment(), TextAnchor::MiddleRight);
}

}  // namespace
}  // namespace engine::text
