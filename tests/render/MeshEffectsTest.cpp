/*
 * Checks how shadow and outline effects add shifted copies of a sprite's vertices. The fixture
 * builds one sprite renderer, and each test adds effect components to its object, changes a
 * property, and reads the result back. Vertices are rebuilt in a frame step, so a changed property
 * shows in the built stream after Step().
 */
#include "WorldRenderSupport.h"
#include "render/MeshEffects.h"
#include "render/SpriteAdvancedRenderer.h"

namespace world_render_test {
namespace {

// A 1x1-unit sprite quad: positions (-0.5..0.5, 0, -0.5..0.5).
class MeshEffectsTest : public WorldFixture {
protected:
    CV::SpriteAdvancedRenderer* r = MakeRenderer<CV::SpriteAdvancedRenderer>();
    MeshEffectsTest() {
        r->set_sprite(MakeSprite(100, 100));
        Step();
    }
    template <typename T>
    T* Add() {
        T* e = r->gameObject()->AddComponent<T>();
        Step();
        return e;
    }
};

// An outline is held through a Shadow pointer, so one loop body serves both kinds. Destroying the
// effect at the end of a pass keeps the shadow from adding vertices to the outline's pass.
TEST_F(MeshEffectsTest, DisabledEffectsLeaveTheVerticesAlone) {
    for (int kind = 0; kind < 2; ++kind) {
        CV::Shadow* e = kind == 0 ? Add<CV::Shadow>() : Add<CV::Outline>();
        EXPECT_GT(ShownVertexCount(r), 4);
        e->set_enabled(false);
        Step();
        EXPECT_EQ(ShownVertexCount(r), 4) << kind;
        Object::DestroyImmediate(e);
    }
}

TEST_F(MeshEffectsTest, ShadowOffsetsTheCopyBelowTheOriginal) {
    auto* shadow = Add<CV::Shadow>();
    shadow->set_effectColor({0, 0, 0, 128 / 255.0f});
    Step();
    const auto& v = Built(r);
    // The stream holds six vertices per quad (two triangles), so 12 is one shadow copy plus the
    // original.
    ASSERT_EQ(v.size(), 12u);
    // First six are the shadow, moved by (1, -1) in x and y, the last six untouched.
    EXPECT_EQ(v[0].position, Vector3(0.5f, -1, -0.5f));
    EXPECT_EQ(v[0].color, Color32(0, 0, 0, 128));
    EXPECT_EQ(v[6].position, Vector3(-0.5f, 0, -0.5f));
    EXPECT_EQ(v[6].color, Color32(255, 255, 255, 255));

    // The shadow's alpha is scaled by the graphic's: 128 x 100 / 255, truncated.
    r->set_color({1, 1, 1, 100 / 255.0f});
    Step();
    EXPECT_EQ(Built(r)[0].color.a, 50);
    shadow->set_useGraphicAlpha(false);
    Step();
    EXPECT_EQ(Built(r)[0].color.a, 128);
}

TEST_F(MeshEffectsTest, EffectDistanceIsClampedAndUnchangedValuesMarkNothing) {
    auto* shadow = Add<CV::Shadow>();
    shadow->set_effectDistance({700, -900});
    EXPECT_EQ(shadow->effectDistance(), Vector2(600, -600));
    // This step clears the dirty flag left by the earlier change; otherwise the last check could
    // not tell a new mark from an old one.
    Step();
    shadow->set_effectDistance({1, -1});
    Step();
    shadow->set_effectDistance({1, -1});
    EXPECT_FALSE(r->verticesDirty());
}

TEST_F(MeshEffectsTest, OutlineStaysAtThirtyVerticesThroughColourChanges) {
    Add<CV::Outline>();
    // Four shifted copies and the original, five quads of six vertices, make 30. A count that grew
    // in the loop below would mean a rebuild had started from its own output.
    ASSERT_EQ(ShownVertexCount(r), 30);
    const auto& v = Built(r);
    EXPECT_EQ(v[0].position, Vector3(0.5f, -1, -0.5f));   // (x, y)
    EXPECT_EQ(v[6].position, Vector3(0.5f, 1, -0.5f));    // (x, -y)
    EXPECT_EQ(v[12].position, Vector3(-1.5f, -1, -0.5f)); // (-x, y)
    EXPECT_EQ(v[18].position, Vector3(-1.5f, 1, -0.5f));  // (-x, -y)
    EXPECT_EQ(v[24].position, Vector3(-0.5f, 0, -0.5f));
    for (float a : {0.2f, 0.4f, 0.6f, 0.8f}) {
        r->set_color({a, 1, 1, 1});
        Step();
        ASSERT_EQ(ShownVertexCount(r), 30) << a;
        EXPECT_EQ(Built(r)[24].color, Color32(Color(a, 1, 1, 1)));
        EXPECT_EQ(Built(r)[0].color, Color32(0, 0, 0, 128));
    }
}

TEST_F(MeshEffectsTest, PixelsPerUnitDividesTheShadowOffsetWhileEnabled) {
    auto* ppu = r->gameObject()->AddComponent<CV::PixelsPerUnitModifier>();
    ppu->set_pixelsPerUnit(2);
    Add<CV::Shadow>();
    // The offset (1, -1) is divided by 2, so the corner (-0.5, 0) lands on (0, -0.5). Disabled,
    // the modifier reports 1 and the full offset returns.
    EXPECT_EQ(Built(r)[0].position, Vector3(0, -0.5f, -0.5f));
    ppu->set_enabled(false);
    EXPECT_EQ(ppu->pixelsPerUnit(), 1);
    Step();
    EXPECT_EQ(Built(r)[0].position, Vector3(0.5f, -1, -0.5f));

    ppu->set_enabled(true);
    // Negative, zero and NaN input all end at the small positive floor, which keeps the divisor
    // above zero.
    for (float bad : {-5.0f, 0.0f, std::nanf("")}) {
        ppu->set_pixelsPerUnit(bad);
        EXPECT_FLOAT_EQ(ppu->pixelsPerUnit(), 0.0001f);
    }
}

}  // namespace
}  // namespace world_render_test
