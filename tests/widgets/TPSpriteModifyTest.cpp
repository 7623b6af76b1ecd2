// The polygon-sprite effect on rebuilt image meshes: fitted and fixed scales, the scale rate,
// colour, and images or sprites with nothing to draw.
#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestSupport.h"
#include "widgets/sprite/TPSpriteModify.h"

namespace widgets_test {
namespace {

using namespace ui_test;
using CV::TPSpriteModify;

// Width and height of the box around a graphic's mesh. The bounds start inverted, so an empty mesh
// gives a large negative size; tests that expect no mesh check the vertex list instead.
Vector2 Extent(const Graphic* g) {
    Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (const UIVertex& v : g->mesh().vertices) {
        lo = Vector2(std::min(lo.x, v.position.x), std::min(lo.y, v.position.y));
        hi = Vector2(std::max(hi.x, v.position.x), std::max(hi.y, v.position.y));
    }
    return hi - lo;
}

// The members are initialised in the order they are declared, so `tex` has to stay above `sprite`,
// which is cut from it. The destructor goes the other way. `image` and `effect` are null until
// Make() has run.
class TPSpriteModifyTest : public UIFixture {
protected:
    GameObject* canvas = MakeCanvas();
    engine::render::Texture2D* tex = Object::Create<engine::render::Texture2D>(200, 100);
    Sprite* sprite = Sprite::Create(tex, engine::Rect(0, 0, 200, 100));
    ~TPSpriteModifyTest() override {
        Object::DestroyImmediate(sprite);
        Object::DestroyImmediate(tex);
    }
    Image* image = nullptr;
    TPSpriteModify* effect = nullptr;
    // Ends with a Step so that the mesh is already built for the given layout when the test first
    // looks at it.
    void Make(Vector2 layout) {
        GameObject* go = MakeRect("Icon", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, layout);
        image = go->AddComponent<Image>();
        image->set_sprite(sprite);
        effect = go->AddComponent<TPSpriteModify>();
        Step();
    }
};

// By default each axis is stretched by itself, so the 200 x 100 sprite fills 100 x 100. With
// preserveAspect one factor of 0.5 serves both axes and gives 100 x 50, which size 2 then doubles.
TEST_F(TPSpriteModifyTest, FitsTheOutlineToTheLayoutRectangle) {
    Make({100, 100});
    EXPECT_EQ(Extent(image), Vector2(100, 100));
    EXPECT_EQ(image->mesh().indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    image->set_preserveAspect(true);
    Step();
    EXPECT_EQ(Extent(image), Vector2(100, 50));
    effect->set_size(2);  // marks nothing: seen at the next rebuild
    image->SetVerticesDirty();
    Step();
    EXPECT_EQ(Extent(image), Vector2(200, 100));
}

// The rate is 200 px / 2 units = 100, and size 2 counts twice, so the factor is 100 * 2 * 2 = 400.
// The inner point (0.5, 0.25) lands at (200, 100), and the 10 x 10 layout plays no part.
TEST_F(TPSpriteModifyTest, AFixedScaleAppliesTheSizeTwice) {
    // Outline 2 x 1 units with an inner point at (0.5, 0.25) units.
    ASSERT_TRUE(sprite->OverrideGeometry({{0, 0}, {150, 75}, {200, 100}}, {0, 1, 2}));
    Make({10, 10});
    effect->modify = true;
    effect->set_size(2);
    // Besides testing the tint, this change brings the rebuild that picks up `modify` and the
    // size, since set_size marks nothing.
    image->set_color(Color(1, 1, 1, 0.5f));
    Step();
    ASSERT_EQ(image->mesh().vertices.size(), 3u);
    const UIVertex& v = image->mesh().vertices[1];
    EXPECT_EQ(v.position, Vector3(200, 100, 0));
    EXPECT_EQ(v.color, Color32(255, 255, 255, 128));
    // The uv is the point's place in the texture: 150 / 200 and 75 / 100.
    EXPECT_EQ(v.uv0, Vector4(0.75f, 0.75f, 0, 0));
}

// Each axis gives pixels divided by outline units. An outline 2 wide and 0.5 high gives 200 / 2 =
// 100 and 100 / 0.5 = 200, so 200 wins. An axis without extent is left out of the comparison, and
// with neither axis left the rate is 0.
TEST_F(TPSpriteModifyTest, ScaleRateTakesTheLargerAxisAndSkipsFlatOnes) {
    struct Case {
        std::vector<Vector2> vertices;
        float rate;
    };
    const Case cases[] = {
        {{{-1, -0.5f}, {1, 0.5f}}, 100},
        {{{-1, -0.25f}, {1, 0.25f}}, 200},
        {{{0, -0.5f}, {0, 0.5f}}, 100},  // no width: only the height counts
        {{{0, 0}, {0, 0}}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TPSpriteModify::GetMeshScaleRate(c.vertices, {200, 100}), c.rate);
}

TEST_F(TPSpriteModifyTest, NothingToDrawClearsTheMeshAndAMissingImageIsReported) {
    Make({100, 100});
    image->set_sprite(nullptr);
    Step();
    EXPECT_TRUE(image->mesh().vertices.empty());

    // A sprite without area would give non-finite fits.
    Sprite* flat = Sprite::Create(tex, engine::Rect(0, 0, 0, 100));
    image->set_sprite(flat);
    Step();
    EXPECT_TRUE(image->mesh().vertices.empty());
    Object::DestroyImmediate(flat);

    // The message is expected straight after AddComponent, with no Step between, and only once.
    MakeRect("Bare", canvas)->AddComponent<TPSpriteModify>();
    EXPECT_EQ(m_Player.log().Count("TPSpriteModify required component <Image>, but got null"), 1u);
}

}  // namespace
}  // namespace widgets_test
