/*
 * Checks the mesh that a sprite renderer builds in its render modes: a single quad, a sliced
 * panel, a panel cut at a fill edge, or nothing. Tests choose a sprite, mode and size, step a
 * frame so that the mesh is rebuilt, then read positions and UVs from the shown mesh. The sprite
 * lies in the x-z plane, so its height is found in z.
 */
#include "WorldRenderSupport.h"
#include "render/SpriteAdvancedRenderer.h"

namespace world_render_test {
namespace {

using Mode = CV::SpriteAdvancedRenderer::RenderMode;

class SpriteAdvancedRendererTest : public WorldFixture {
protected:
    CV::SpriteAdvancedRenderer* r = MakeRenderer<CV::SpriteAdvancedRenderer>();
    std::vector<Vector3> Positions() { return ShownMesh(r)->vertices(); }
    std::vector<Vector2> UVs() { return ShownMesh(r)->uv(); }
    // The distinct x positions of the shown mesh, sorted.
    std::vector<float> Columns() {
        std::vector<float> xs;
        // Neighbouring quads repeat the same x with small rounding differences, so values are
        // matched with Near and not by equality. The number of columns then shows how many
        // vertical cuts the mesh has.
        for (const Vector3& p : Positions())
            if (std::find_if(xs.begin(), xs.end(), [&](float x) { return Near(x, p.x); }) == xs.end()) xs.push_back(p.x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

TEST_F(SpriteAdvancedRendererTest, ZeroSizeEmptiesTheMeshInEveryMode) {
    r->set_sprite(MakeSprite(100, 100, 100, {10, 10, 10, 10}));
    for (Mode mode : {Mode::Simple, Mode::Sliced, Mode::Tiled, Mode::Filled, Mode::FillWithSlice}) {
        // Going back to a visible simple sprite first ensures there is a mesh to clear; otherwise
        // an empty result could be left over from the previous mode. A zero width alone is enough
        // to empty it.
        r->set_size({100, 100});
        r->set_renderMode(Mode::Simple);
        Step();
        ASSERT_GT(ShownVertexCount(r), 0);
        r->set_renderMode(mode);
        r->set_size({0, 50});
        Step();
        EXPECT_EQ(ShownVertexCount(r), 0) << static_cast<int>(mode);
    }
}

TEST_F(SpriteAdvancedRendererTest, TiledAndFilledDrawNothingAndAZeroRectSpriteNeither) {
    r->set_sprite(MakeSprite(100, 100));
    Step();
    ASSERT_EQ(ShownVertexCount(r), 4);
    for (Mode mode : {Mode::Tiled, Mode::Filled}) {
        // A visible quad is rebuilt between the modes, so the zero count has to come from the mode
        // under test.
        r->set_renderMode(Mode::Simple);
        Step();
        r->set_renderMode(mode);
        Step();
        EXPECT_EQ(ShownVertexCount(r), 0);
    }
    r->set_renderMode(Mode::Simple);
    r->set_sprite(MakeSprite(0, 0));
    Step();
    EXPECT_EQ(ShownVertexCount(r), 0);
}

TEST_F(SpriteAdvancedRendererTest, SimpleScalesTheOutlineBySizeOverRect) {
    r->set_sprite(MakeSprite(200, 100));  // 2 x 1 units
    r->set_size({100, 100});
    Step();
    // Vertex 2 is the corner with the largest x and z, at (1, 0.5) in the unscaled sprite. The
    // factors are size over rect in pixels, 100 / 200 and 100 / 100. Preserving the aspect applies
    // the smaller factor, 0.5, to both axes.
    EXPECT_EQ(Positions()[2], Vector3(0.5f, 0, 0.5f));  // (1, 0.5) x (0.5, 1)
    r->set_preserveAspect(true);
    Step();
    EXPECT_EQ(Positions()[2], Vector3(0.5f, 0, 0.25f));  // x 0.5 on both axes
}

// Entry k of from names the original corner whose UV corner k shows after the flip. Flipping x
// swaps 0 with 1 and 2 with 3, flipping y swaps 0 with 2 and 1 with 3, and both together reverse
// the order. Positions are not part of the check.
TEST_F(SpriteAdvancedRendererTest, FlipsSwapTheFirstFourUvs) {
    r->set_sprite(MakeSprite(100, 100));
    const std::vector<Vector2> uv = r->sprite()->uv();
    struct Case {
        bool x, y;
        int from[4];
    };
    const Case cases[] = {{false, false, {0, 1, 2, 3}}, {true, true, {3, 2, 1, 0}}, {true, false, {1, 0, 3, 2}}, {false, true, {2, 3, 0, 1}}};
    for (const Case& c : cases) {
        r->set_flipX(c.x);
        r->set_flipY(c.y);
        Step();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(UVs()[static_cast<std::size_t>(k)], uv[static_cast<std::size_t>(c.from[k])]) << c.x << c.y << k;
    }
}

TEST_F(SpriteAdvancedRendererTest, SlicedWithoutBordersIsTheSimpleSprite) {
    r->set_sprite(MakeSprite(100, 100));
    r->set_renderMode(Mode::Sliced);
    // Without borders the size is read as in simple mode, in pixels against the sprite's rect: 100
    // / 100 leaves the half width at 0.5. The bordered tests below give their size in units.
    r->set_size({100, 100});
    Step();
    EXPECT_EQ(ShownVertexCount(r), 4);
    EXPECT_EQ(Positions()[2], Vector3(0.5f, 0, 0.5f));
}

TEST_F(SpriteAdvancedRendererTest, SlicedPanelHasNineQuadsCentredOnTheObject) {
    r->set_sprite(MakeSprite(100, 100, 100, {20, 20, 20, 20}));
    r->set_renderMode(Mode::Sliced);
    r->set_size({2, 1});
    Step();
    EXPECT_EQ(ShownVertexCount(r), 36);
    const std::vector<float> xs = Columns();
    ASSERT_EQ(xs.size(), 4u);
    // A border of 20 pixels at 100 pixels per unit is 0.2 units. The panel is 2 wide and centred,
    // from -1 to 1, so the inner columns lie at -1 + 0.2 and 1 - 0.2.
    EXPECT_TRUE(Near(xs[1], -0.8f) && Near(xs[2], 0.8f)) << xs[1] << " " << xs[2];
    // The first quad is the bottom-left corner: outer min to inner min in uv.
    const Vector4 outer = r->sprite()->outerUV(), inner = r->sprite()->innerUV();
    EXPECT_EQ(UVs()[0], Vector2(outer.x, outer.y));
    EXPECT_EQ(UVs()[2], Vector2(inner.x, inner.y));
}

TEST_F(SpriteAdvancedRendererTest, BordersWiderThanThePanelShrinkAndTheMiddleVanishes) {
    // The left and right borders need 0.4 but the panel is 0.3 wide, so both are scaled by 0.3 /
    // 0.4 = 0.75, from 0.2 to 0.15. They then meet in the centre and leave no width for a middle.
    // The vertical borders are zero and stay so.
    EXPECT_EQ(CV::SpriteAdvancedRenderer::GetAdjustedBorders({0.2f, 0, 0.2f, 0}, {0.3f, 1}), Vector4(0.15f, 0, 0.15f, 0));
    r->set_sprite(MakeSprite(100, 100, 100, {20, 0, 20, 0}));
    r->set_renderMode(Mode::Sliced);
    r->set_size({0.3f, 1});
    Step();
    // Two columns of (bottom border 0 gives) one row each: no middle quads.
    EXPECT_EQ(ShownVertexCount(r), 8);
    // The columns are the left edge, the shared centre and the right edge.
    EXPECT_EQ(Columns().size(), 3u);
}

TEST_F(SpriteAdvancedRendererTest, FillWithSliceCutsAtTheFillEdge) {
    // Borders at the bottom and top alone add no vertical cuts, so the two columns are the panel's
    // left edge and the fill edge.
    r->set_sprite(MakeSprite(100, 100, 100, {0, 20, 0, 20}));
    r->set_renderMode(Mode::FillWithSlice);
    r->set_size({2, 1});
    Step();
    EXPECT_EQ(Columns(), (std::vector<float>{-1, 1}));
    r->set_fillAmount(0.5f);
    Step();
    // Half of the width 2, measured from the left edge, puts the cut at -1 + 0.5 x 2 = 0. The
    // largest u stops halfway as well, so the texture is cut off and not squeezed into the
    // narrower panel.
    EXPECT_EQ(Columns(), (std::vector<float>{-1, 0}));
    const Vector4 inner = r->sprite()->innerUV();
    float maxU = 0;
    for (const Vector2& uv : UVs()) maxU = std::max(maxU, uv.x);
    EXPECT_FLOAT_EQ(maxU, (inner.x + inner.z) / 2);
}

TEST_F(SpriteAdvancedRendererTest, FillAmountSwitchesTheMeshRenderer) {
    r->set_sprite(MakeSprite(100, 100));
    auto* mr = r->GetComponent<MeshRenderer>();
    // Clears the dirty mark from setting the sprite, so the checks below see just what the fill
    // setter does.
    Step();
    // Zero fill hides the sprite by switching the mesh renderer off and skips the rebuild. A value
    // above zero switches it on and marks the vertices. Input above 1 is clamped to 1, and NaN
    // becomes 0.
    r->set_fillAmount(0);
    EXPECT_FALSE(mr->enabled());
    EXPECT_FALSE(r->verticesDirty());
    r->set_fillAmount(0.01f);
    EXPECT_TRUE(mr->enabled());
    EXPECT_TRUE(r->verticesDirty());
    r->set_fillAmount(1.7f);
    EXPECT_EQ(r->fillAmount(), 1);
    r->set_fillAmount(std::nanf(""));
    EXPECT_EQ(r->fillAmount(), 0);
}

TEST_F(SpriteAdvancedRendererTest, NativeSizeAndAlphaTextureReachTheDraw) {
    Sprite* s = MakeSprite(64, 32);
    s->set_alphaTexture(MakeTexture(64, 32));
    r->set_sprite(s);
    r->SetNativeSize();
    // The native size is the sprite's rect in pixels, not in world units.
    EXPECT_EQ(r->size(), Vector2(64, 32));
    r->transform()->set_position({0, 0, 100});
    Step();
    // On failure the message shows the vertex count and the last log line, which helps tell an
    // empty mesh from a missing draw. The empty check is needed because back() on an empty list is
    // undefined.
    ASSERT_EQ(camera->drawList().size(), 1u) << ShownVertexCount(r) << (player.log().lines().empty() ? "" : player.log().lines().back().text);
    const auto& block = camera->drawList()[0].block;
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetTexture(Shader::PropertyToID("_AlphaTex")), s->alphaTexture());
    EXPECT_EQ(block->GetFloat(Shader::PropertyToID("_EnableExternalAlpha")), 1);
}

// The low variant builds the same four-vertex quad; what differs is the set of lighting features
// switched off on its mesh renderer.
TEST_F(SpriteAdvancedRendererTest, LowRendererTakesNoShadowsOrProbes) {
    auto* low = MakeRenderer<CV::LowSpriteAdvancedRenderer>("Low");
    low->set_sprite(MakeSprite(100, 100));
    Step();
    MeshRenderer* mr = low->meshRenderer();
    EXPECT_EQ(mr->shadowCastingMode(), ShadowCastingMode::Off);
    EXPECT_FALSE(mr->receiveShadows());
    EXPECT_EQ(mr->lightProbeUsage(), LightProbeUsage::Off);
    EXPECT_EQ(mr->reflectionProbeUsage(), ReflectionProbeUsage::Off);
    EXPECT_EQ(ShownVertexCount(low), 4);
}

}  // namespace
}  // namespace world_render_test
