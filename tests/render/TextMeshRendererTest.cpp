/*
 * Checks text drawn through a mesh renderer: when it is rebuilt, how its glyph quads are scaled,
 * and how font changes reach it. MakeText builds an object with a fixed rect, and tests change
 * text, font or size and then look at the dirty flag or, after a step, the built mesh. Enabled
 * texts are tracked per font in static state, so tests also check that the subscription ends with
 * the last text. The closing tests cover the modifier that packs outline data into the vertices.
 */
#include "WorldRenderSupport.h"
#include "engine/content/ComponentTypes.h"
#include "engine/text/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "render/MeshEffects.h"
#include "render/TextMeshRenderer.h"

namespace world_render_test {
namespace {

using CV::FontUpdateTracker;
using CV::TextMeshRenderer;
using engine::text::Font;

class TextMeshRendererTest : public WorldFixture {
protected:
    Font* dynamicFont = Own(Object::Create<Font>("Dyn", true, 16));

    // A text object whose rect is 200 x 100 with a centred pivot.
    TextMeshRenderer* MakeText(Font* font, const std::string& text = "A") {
        GameObject* go = Track(GameObject::Create<ui::RectTransform>("Text"));
        dynamic_cast<ui::RectTransform*>(go->transform())->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f});
        go->transform()->set_position({0, 0, 10});
        // The mesh filter and mesh renderer are in place before the text component that works with
        // them is added.
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        auto* t = go->AddComponent<TextMeshRenderer>();
        // The component is already enabled when it gets its font, so the setter itself has to put
        // the text under that font in the tracker.
        t->set_font(font);
        t->set_text(text);
        return t;
    }
};

TEST_F(TextMeshRendererTest, EmptyOrNullTextRebuildsOnlyWhenSomethingWasShown) {
    TextMeshRenderer* t = MakeText(dynamicFont, "");
    Step();
    // Replacing empty text with empty text marks nothing. Once "abc" has been shown as three quads
    // of four vertices, clearing it has to mark the text, or the old glyphs would stay visible.
    t->set_text("");
    EXPECT_FALSE(t->verticesDirty());
    t->set_text("abc");
    Step();
    EXPECT_EQ(ShownVertexCount(t), 12);
    t->set_text("");
    EXPECT_TRUE(t->verticesDirty());
    Step();
    EXPECT_EQ(ShownVertexCount(t), 0);
}

TEST_F(TextMeshRendererTest, OneGlyphIsOneQuadWithoutTheEndCursor) {
    TextMeshRenderer* t = MakeText(dynamicFont, "A");
    Step();
    // The generator returns two quads, one for the glyph and one for the end cursor. The mesh
    // drops the last four vertices and keeps one quad with six indices.
    EXPECT_EQ(t->cachedTextGenerator().vertexCount(), 8);
    EXPECT_EQ(ShownVertexCount(t), 4);
    EXPECT_EQ(t->vertexHelper()->currentIndexCount(), 6);
}

TEST_F(TextMeshRendererTest, PixelsPerUnitScalesExtentsAndGlyphs) {
    TextMeshRenderer* t = MakeText(dynamicFont, "A");
    Step();
    const Vector3 plain = Built(t)[2].position;
    auto* ppu = t->gameObject()->AddComponent<CV::PixelsPerUnitModifier>();
    ppu->set_pixelsPerUnit(10);
    EXPECT_FLOAT_EQ(t->pixelsPerUnit(), 10);
    // The extents are the rect times the pixels per unit: 200 x 10 and 100 x 10.
    EXPECT_EQ(t->GetGenerationSettings({200, 100}).generationExtents, Vector2(2000, 1000));
    Step();
    // The layout is ten times larger and then divided by ten: the glyph keeps its size but the
    // wider box moves where the upper-left anchored glyph starts.
    const Vector3 scaled = Built(t)[2].position;
    EXPECT_NE(scaled, plain);
    const auto& gen = t->cachedTextGenerator().verts();
    EXPECT_TRUE(Near(scaled.x, gen[2].position.x / 10));
    EXPECT_TRUE(Near(scaled.y, gen[2].position.y / 10));

    Font* fixed = Own(Object::Create<Font>("Fixed", false, 32));
    t->set_font(fixed);
    t->set_fontSize(16);
    // The modifier set to 10 is still on the object, yet a font that is not dynamic uses its own
    // size over the text's: 32 / 16 = 2. A font size of zero gives 1 in place of a division by
    // zero.
    EXPECT_FLOAT_EQ(t->pixelsPerUnit(), 2);
    t->set_fontSize(0);
    EXPECT_FLOAT_EQ(t->pixelsPerUnit(), 1);
    EXPECT_EQ(t->GetGenerationSettings({1, 1}).fontSize, 0);
}

// Texts are counted per font, but the subscription is shared: it lasts while at least one text is
// enabled and ends with the last one. Moving a text to another font must also remove it from the
// old set, or the old font would keep a stale entry.
TEST_F(TextMeshRendererTest, TrackerSubscribesWhileAnyTextIsEnabled) {
    TextMeshRenderer* a = MakeText(dynamicFont);
    TextMeshRenderer* b = MakeText(dynamicFont);
    EXPECT_TRUE(FontUpdateTracker::subscribed());
    EXPECT_EQ(FontUpdateTracker::trackedCount(dynamicFont), 2u);
    a->set_enabled(false);
    EXPECT_TRUE(FontUpdateTracker::subscribed());
    b->set_enabled(false);
    EXPECT_FALSE(FontUpdateTracker::subscribed());

    // A font change moves the text to the new font's set.
    b->set_enabled(true);
    Font* other = Own(Object::Create<Font>("Other", true, 16));
    b->set_font(other);
    EXPECT_EQ(FontUpdateTracker::trackedCount(dynamicFont), 0u);
    EXPECT_EQ(FontUpdateTracker::trackedCount(other), 1u);
    b->set_enabled(false);
    EXPECT_FALSE(FontUpdateTracker::subscribed());
}

TEST_F(TextMeshRendererTest, FontRebuildMarksOnlyEnabledTextsAndIgnoresTheOwnGeneration) {
    TextMeshRenderer* a = MakeText(dynamicFont, "abc");
    TextMeshRenderer* b = MakeText(dynamicFont, "def");
    TextMeshRenderer* c = MakeText(dynamicFont, "ghi");
    // Each generation adds glyphs: the generating text ignores it, the others rebuild once more,
    // and then the glyphs are all there.
    Step(2);
    EXPECT_FALSE(a->verticesDirty());
    EXPECT_FALSE(b->verticesDirty());
    c->set_enabled(false);
    // Requesting glyphs at a new size changes the font's texture, and the enabled texts are marked
    // within the call. The disabled text was up to date when it was switched off, so its flag
    // stays clear.
    EXPECT_TRUE(dynamicFont->RequestCharactersInTexture(U"xyz", 40));
    EXPECT_TRUE(a->verticesDirty());
    EXPECT_TRUE(b->verticesDirty());
    EXPECT_FALSE(c->verticesDirty());
}

TEST_F(TextMeshRendererTest, WithoutAFontNothingIsBuiltOrCleared) {
    TextMeshRenderer* t = MakeText(nullptr, "abc");
    // Switching off and on runs both tracker paths with a null font; neither may leave a
    // subscription behind.
    t->set_enabled(false);
    t->set_enabled(true);
    Step();
    EXPECT_EQ(ShownVertexCount(t), 0);
    EXPECT_FALSE(FontUpdateTracker::subscribed());
}

TEST_F(TextMeshRendererTest, ADestroyedFontStillLetsItsTextsGo) {
    // The font is not handed to Own because the test destroys it itself. The text still has to
    // leave the tracker through a font that no longer exists.
    Font* doomed = Object::Create<Font>("Doomed", true, 16);
    TextMeshRenderer* t = MakeText(doomed);
    Object::DestroyImmediate(doomed);
    t->set_enabled(false);
    EXPECT_FALSE(FontUpdateTracker::subscribed());
}

TEST_F(TextMeshRendererTest, RectSizeChangeRebuilds) {
    TextMeshRenderer* t = MakeText(dynamicFont);
    Step();
    // Widening the rect from 200 to 300 changes the layout box, so the text must be marked at
    // once, before a step.
    dynamic_cast<ui::RectTransform*>(t->transform())->set_sizeDelta({300, 100});
    EXPECT_TRUE(t->verticesDirty());
}

TEST_F(TextMeshRendererTest, AnchorPivots) {
    using A = engine::text::TextAnchor;
    // Anchors run row by row from the upper left: 0 is (0, 1), 4 is the centre and 8 is the lower
    // right (1, 0). Values outside 0 to 8 fall back to (0, 0).
    const std::pair<int, Vector2> cases[] = {{0, {0, 1}}, {4, {0.5f, 0.5f}}, {8, {1, 0}}, {9, {0, 0}}, {-1, {0, 0}}};
    for (const auto& [anchor, pivot] : cases) EXPECT_EQ(TextMeshRenderer::GetTextAnchorPivot(static_cast<A>(anchor)), pivot) << anchor;
}

TEST_F(TextMeshRendererTest, FontDataClampsSizesFromSceneData) {
    CV::FontData d;
    // The data holds no object references that matter here, so resolving to null is enough.
    struct NoRefs : content::TemplateResolver {
        Object* Resolve(const nlohmann::json&) const override { return nullptr; }
    } resolver;
    // 500 is cut to 300 and -3 is raised to 0, while 40 is in range and kept.
    d.Deserialize(nlohmann::json{{"m_FontSize", 500}, {"m_MinSize", -3}, {"m_MaxSize", 40}}, resolver);
    EXPECT_EQ(d.fontSize(), 300);
    EXPECT_EQ(d.minSize(), 0);
    EXPECT_EQ(d.maxSize(), 40);
    EXPECT_EQ(CV::FontData::defaultFontData().fontSize(), 14);
}

// The outline encoding on one glyph quad from (0, 0) to (10, 20).
TEST_F(TextMeshRendererTest, TextMeshModifierEncodesTheOutline) {
    TextMeshRenderer* t = MakeText(dynamicFont, "A");
    auto* m = t->gameObject()->AddComponent<CV::TextMeshModifier>();
    ui::VertexHelper vh;
    const Vector3 corners[4] = {{0, 0, 0}, {0, 20, 0}, {10, 20, 0}, {10, 0, 0}};
    // UVs are the positions divided by 100, so the UV bounds checked below can be read as glyph
    // coordinates.
    for (const Vector3& p : corners) vh.AddVert(p, Color32(255, 255, 255, 255), Vector4(p.x / 100, p.y / 100, 0, 0));
    vh.AddVert(Vector3(5, 10, 0), Color32(255, 255, 255, 255), Vector4(0.05f, 0.1f, 0, 0));  // on both centre lines
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
    vh.AddTriangle(4, 1, 2);
    t->set_color({1, 1, 1, 0.5f});
    m->set_color({0.2f, 0.4f, 0.6f, 0.5f});
    m->ModifyMesh(vh);
    std::vector<ui::UIVertex> out;
    vh.GetUIVertexStream(out);
    // The stream lists three vertices for each of the three triangles, so shared corners appear
    // more than once and can carry different data per triangle.
    ASSERT_EQ(out.size(), 9u);
    // The flat x and y move to x and z, each pushed out by 1 from the triangle's centre. The freed
    // y carries the combined alpha, 0.5 x 0.5 = 0.25. The normal holds the outline colour, and the
    // tangent holds the triangle's smallest and largest UV, (0, 0) and (0.1, 0.2).
    EXPECT_EQ(out[0].position, Vector3(-1, 0.25f, -1));
    EXPECT_EQ(out[2].position, Vector3(11, 0.25f, 21));
    EXPECT_EQ(out[0].normal, Vector3(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(out[0].tangent, Vector4(0, 0, 0.1f, 0.2f));
    // Triangle (5,10) (0,20) (10,20): centre x 5, centre y 15; the centre vertex moves by -d.
    EXPECT_EQ(out[6].position, Vector3(4, 0.25f, 9));

    m->set_color({0, 0, 0, 1});
    // The colour pass rewrites the packed alpha, now 0.5 x 1, on vertices that are already
    // encoded. It must not push them out again, so x stays at -1 and does not become -2.
    m->ModifyColor(vh);
    vh.GetUIVertexStream(out);
    EXPECT_FLOAT_EQ(out[0].position.y, 0.5f);
    EXPECT_EQ(out[0].position.x, -1);
}

TEST_F(TextMeshRendererTest, TextMeshModifierOwnsTheMaterialWhileEnabled) {
    TextMeshRenderer* t = MakeText(dynamicFont, "A");
    Material* outline = Own(Object::Create<Material>(std::string(Shader::kDefaultSprite)));
    auto* m = t->gameObject()->AddComponent<CV::TextMeshModifier>();
    // The modifier is off while its material is loaded, so enabling it afterwards is what hands
    // the material to the text. Disabling gives the text the default graphic material again.
    m->set_enabled(false);
    struct Refs : content::TemplateResolver {
        Object* target;
        explicit Refs(Object* o) : target(o) {}
        Object* Resolve(const nlohmann::json&) const override { return target; }
    } resolver(outline);
    m->Deserialize(nlohmann::json{{"m_Material", {{"fileID", 1}}}}, resolver);
    m->set_enabled(true);
    EXPECT_EQ(t->material(), outline);
    m->set_enabled(false);
    EXPECT_EQ(t->material(), ui::Graphic::defaultGraphicMaterial());
    // Disabled, it leaves the vertices alone.
    Step();
    // An untouched glyph keeps the normal (0, 0, -1); an encoded one would hold the outline colour
    // there.
    EXPECT_EQ(Built(t)[0].normal, Vector3(0, 0, -1));
}

}  // namespace
}  // namespace world_render_test
