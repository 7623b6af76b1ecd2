/*
 * Checks the meshes that images build, meaning positions, UVs, colours and indices, and what mesh
 * modifiers do to them. Tests on the fixture make a rect under its canvas, change a property, call
 * Step to run a frame with its rebuild, then read mesh() or the canvas renderer. Rebuilds wait for
 * that Step, so a change is not expected in the mesh before it. The tests without the fixture
 * drive VertexHelper, Texture2D and Sprite directly, with no canvas or frame.
 */
#include <cmath>
#include <functional>

#include "UITestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshModifiers.h"
#include "engine/ui/VertexHelper.h"

namespace ui_test {
namespace {

class GraphicTest : public UIFixture {
protected:
    GameObject* canvas = MakeCanvas();

    // Both anchors sit at the canvas centre, so size is the rect's size whatever the canvas
    // measures, and {100, 60} gives corners at -50, -30 and 50, 30. A null sprite gives the plain
    // coloured quad.
    Image* MakeImage(Vector2 size, Sprite* sprite = nullptr) {
        GameObject* go = MakeRect("Image", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* image = go->AddComponent<Image>();
        image->set_sprite(sprite);
        return image;
    }
    // The texture gets a size but no pixels: enough for UVs and borders, while pixel reads fail,
    // which the alpha hit test depends on. At 100 ppu a sprite pixel is one canvas unit, at 200
    // half a unit.
    Sprite* MakeSprite(int texW, int texH, engine::Rect rect, Vector4 border = {}, float ppu = 100) {
        auto* tex = Object::Create<Texture2D>(texW, texH);
        m_Owned.push_back(tex);
        Sprite* s = Sprite::Create(tex, rect, {0.5f, 0.5f}, ppu, border);
        m_Owned.push_back(s);
        return s;
    }
    void TearDown() override {
        for (Object* o : m_Owned) Object::DestroyImmediate(o);
    }
    // Destroyed in TearDown in the order added, so a texture goes before the sprite cut from it.
    // Tests that create their own assets must add them here.
    std::vector<Object*> m_Owned;
};

// The last parameter, w, is the V coordinate.
void ExpectVert(const UIVertex& v, float x, float y, float u, float w) {
    EXPECT_NEAR(v.position.x, x, 1e-4);
    EXPECT_NEAR(v.position.y, y, 1e-4);
    EXPECT_NEAR(v.uv0.x, u, 1e-6);
    EXPECT_NEAR(v.uv0.y, w, 1e-6);
}

TEST_F(GraphicTest, ImageWithoutSpriteIsAColouredQuadOverItsRect) {
    Image* image = MakeImage({100, 60});
    image->set_color(Color(0.5f, 0.25f, 1.0f, 0.2f));
    Step();
    const UIMesh& m = image->mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    // Corners run bottom left, top left, top right, bottom right. Later tests rely on this when
    // they take vertex 0 as the minimum corner and vertex 2 as the maximum.
    EXPECT_EQ(m.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    ExpectVert(m.vertices[0], -50, -30, 0, 0);
    ExpectVert(m.vertices[1], -50, 30, 0, 1);
    ExpectVert(m.vertices[2], 50, 30, 1, 1);
    ExpectVert(m.vertices[3], 50, -30, 1, 0);
    // 127.5 and 63.75: halves go to the even neighbour.
    EXPECT_EQ(m.vertices[0].color, Color32(128, 64, 255, 51));
    EXPECT_EQ(m.vertices[0].normal, Vector3(0, 0, -1));
    EXPECT_EQ(image->canvasRenderer().texture(), Graphic::whiteTexture());
}

TEST_F(GraphicTest, SimpleSpriteUsesTheSpritesUvsAndCanPreserveAspect) {
    Sprite* sprite = MakeSprite(256, 128, {64, 32, 64, 32});
    Image* image = MakeImage({100, 100}, sprite);
    Step();
    // The sprite's rect divided by the texture size: U runs from 64/256 to 128/256, V from 32/128
    // to 64/128.
    ExpectVert(image->mesh().vertices[0], -50, -50, 0.25f, 0.25f);
    ExpectVert(image->mesh().vertices[2], 50, 50, 0.5f, 0.5f);

    image->set_preserveAspect(true);
    Step();
    // The sprite is 2:1, so in a square rect the width stays 100 and the height drops to 50,
    // centred. The UVs do not change.
    ExpectVert(image->mesh().vertices[0], -50, -25, 0.25f, 0.25f);
    ExpectVert(image->mesh().vertices[2], 50, 25, 0.5f, 0.5f);
}

TEST_F(GraphicTest, SlicedSpriteKeepsItsBorders) {
    Sprite* sprite = MakeSprite(30, 30, {0, 0, 30, 30}, {10, 10, 10, 10});
    Image* image = MakeImage({100, 60}, sprite);
    image->set_type(Image::Type::Sliced);
    Step();
    const UIMesh& m = image->mesh();
    // Nine quads that share no vertices: 9 * 4 and 9 * 6.
    ASSERT_EQ(m.vertices.size(), 36u);
    ASSERT_EQ(m.indices.size(), 54u);
    const float xs[4] = {-50, -40, 40, 50};
    const float ys[4] = {-30, -20, 20, 30};
    const float uvs[4] = {0, 1 / 3.0f, 2 / 3.0f, 1};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            // Quads come column by column, bottom to top: the centre cell x = 1, y = 1 is quad 4
            // and starts at vertex 16.
            const std::size_t q = static_cast<std::size_t>((x * 3 + y) * 4);
            ExpectVert(m.vertices[q], xs[x], ys[y], uvs[x], uvs[y]);
            ExpectVert(m.vertices[q + 2], xs[x + 1], ys[y + 1], uvs[x + 1], uvs[y + 1]);
        }

    image->set_fillCenter(false);
    Step();
    EXPECT_EQ(image->mesh().vertices.size(), 32u);
}

TEST_F(GraphicTest, SlicedBordersShrinkToFitASmallRect) {
    Sprite* sprite = MakeSprite(30, 30, {0, 0, 30, 30}, {10, 10, 10, 10});
    Image* image = MakeImage({15, 60}, sprite);
    image->set_type(Image::Type::Sliced);
    Step();
    const UIMesh& m = image->mesh();
    // The borders need 20 units but the rect has 15, so both scale by 0.75 to 7.5 and meet at x =
    // 0. The middle column has no width yet keeps its quads, so the top right cell is still quad
    // 8.
    EXPECT_NEAR(m.vertices[0].position.x, -7.5f, 1e-5);
    EXPECT_NEAR(m.vertices[2].position.x, 0.0f, 1e-5);
    EXPECT_NEAR(m.vertices[8 * 4 + 2].position.x, 7.5f, 1e-5);
}

TEST_F(GraphicTest, SlicedSizeFollowsPixelsPerUnit) {
    Sprite* sprite = MakeSprite(30, 30, {0, 0, 30, 30}, {10, 10, 10, 10}, 200);
    Image* image = MakeImage({100, 60}, sprite);
    image->set_type(Image::Type::Sliced);
    Step();
    EXPECT_NEAR(image->mesh().vertices[2].position.x, -45, 1e-5) << "a 200 ppu sprite's border is 5 units";
    // A sliced image prefers just its two borders, 5 + 5, not the 15 units of the whole sprite.
    EXPECT_FLOAT_EQ(image->preferredWidth(), 10);
}

TEST_F(GraphicTest, SetNativeSizeUsesTheSpriteSizeOverPixelsPerUnit) {
    Image* image = MakeImage({10, 10}, MakeSprite(256, 128, {0, 0, 64, 32}, {}, 200));
    // The anchors are pulled apart so that the test can see SetNativeSize join them; with split
    // anchors the size would also depend on the parent.
    image->rectTransform()->set_anchorMax({1, 1});
    image->SetNativeSize();
    // 64 * 100 / 200 = 32 and 32 * 100 / 200 = 16.
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(32, 16));
    EXPECT_EQ(image->rectTransform()->anchorMax(), image->rectTransform()->anchorMin());
    EXPECT_FLOAT_EQ(image->preferredWidth(), 32);
}

TEST_F(GraphicTest, FilledHorizontalCutsTheQuad) {
    Image* image = MakeImage({100, 100}, MakeSprite(100, 100, {0, 0, 100, 100}));
    image->set_type(Image::Type::Filled);
    image->set_fillMethod(Image::FillMethod::Horizontal);
    image->set_fillAmount(0.25f);
    Step();
    // The right edge moves to -50 + 25, and U is cut in the same ratio, so the picture is cropped
    // and not squeezed.
    ExpectVert(image->mesh().vertices[2], -25, 50, 0.25f, 1);
    image->set_fillOrigin(1);
    Step();
    // Origin 1 fills from the right: the left edge is 50 - 25.
    ExpectVert(image->mesh().vertices[0], 25, -50, 0.75f, 0);
    // Comparisons with NaN are false, so a clamp built from them alone can let it through. The
    // value is read back without a Step: the bounds hold as soon as the setter returns.
    image->set_fillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image->fillAmount(), 0) << "a non-number fills nothing";
    image->set_fillAmount(1.7f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    image->set_fillAmount(0);
    Step();
    EXPECT_TRUE(image->mesh().vertices.empty());
}

class AddOne : public BaseMeshEffect {
public:
    void ModifyMeshActive(VertexHelper& vh) override {
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            UIVertex v;
            vh.PopulateUIVertex(v, i);
            v.position.x += 1;
            vh.SetUIVertex(v, i);
        }
    }
};
// Going through a triangle stream unshares the vertices, so a quad's 4 become 6.
class Double : public BaseMeshEffect {
public:
    void ModifyMeshActive(VertexHelper& vh) override {
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        for (auto& v : stream) v.position.x *= 2;
        // The stream already holds the whole mesh; without Clear the undoubled triangles would
        // stay beside the new ones.
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
    }
};

TEST_F(GraphicTest, MeshModifiersRunInComponentOrderAndOnlyWhileActive) {
    Image* image = MakeImage({100, 100});
    image->gameObject()->AddComponent<AddOne>();
    auto* doubler = image->gameObject()->AddComponent<Double>();
    Step();
    const UIMesh& m = image->mesh();
    ASSERT_EQ(m.vertices.size(), 6u) << "the triangle stream has one vertex per index";
    // Adding first gives -98; doubling first would give -99.
    EXPECT_FLOAT_EQ(m.vertices[0].position.x, (-50 + 1) * 2);
    EXPECT_FLOAT_EQ(m.vertices[2].position.x, (50 + 1) * 2);

    // No SetVerticesDirty here: disabling the effect has to dirty the graphic by itself.
    doubler->set_enabled(false);
    Step();
    EXPECT_EQ(image->mesh().vertices.size(), 4u);
    EXPECT_FLOAT_EQ(image->mesh().vertices[0].position.x, -49);
}

// A modifier that is a plain component: adding or removing it dirties nothing by itself.
class AddTen : public UIBehaviour, public IMeshModifier {
public:
    // Implements the interface directly and does not look at its own enabled state.
    // PopulateUIVertex answers false for an index out of range, so v is written back only when it
    // was filled.
    void ModifyMesh(VertexHelper& vh) override {
        UIVertex v;
        for (int i = 0; i < vh.currentVertCount(); ++i)
            if (vh.PopulateUIVertex(v, i)) {
                v.position.x += 10;
                vh.SetUIVertex(v, i);
            }
    }
};

TEST_F(GraphicTest, ModifierChangesBetweenRebuildsReachTheNextMesh) {
    // The graphic keeps what it found on its object between rebuilds: every change to the
    // object's components must show in the next mesh.
    Image* image = MakeImage({100, 100});
    GameObject* go = image->gameObject();
    // Captured by reference, because later cases disable or destroy what earlier ones created.
    AddTen* plain = nullptr;
    AddTen* second = nullptr;
    AddOne* effect = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        float firstX;
        std::size_t vertices;
    };
    // Order matters, since one image carries its changes through the whole table. From -50, plus
    // 10 is -40, plus 1 is -39, doubled is -78. Without the plain modifier it is (-50 + 1) * 2 =
    // -98. The second plain one runs after the doubler, so its 10 is not doubled: -88. The last
    // case only marks it with Destroy, and it must already be missing from the next mesh.
    const Case cases[] = {
        {"no modifier", [] {}, -50, 4},
        {"a plain modifier added", [&] { plain = go->AddComponent<AddTen>(); }, -40, 4},
        {"an effect added after it", [&] { effect = go->AddComponent<AddOne>(); }, -39, 4},
        {"the effect disabled", [&] { effect->set_enabled(false); }, -40, 4},
        {"the effect enabled", [&] { effect->set_enabled(true); }, -39, 4},
        {"a doubler added last", [&] { go->AddComponent<Double>(); }, -78, 6},
        {"the plain one destroyed now", [&] { Object::DestroyImmediate(plain); }, -98, 6},
        {"a second plain one added", [&] { second = go->AddComponent<AddTen>(); }, -88, 6},
        {"it marked for destruction", [&] { Object::Destroy(second); }, -98, 6},
    };
    for (const Case& c : cases) {
        c.change();
        image->SetVerticesDirty();  // a plain modifier does not dirty the graphic itself
        Step();
        const UIMesh& m = image->mesh();
        ASSERT_EQ(m.vertices.size(), c.vertices) << c.what;
        EXPECT_FLOAT_EQ(m.vertices[0].position.x, c.firstX) << c.what;
    }
}

TEST_F(GraphicTest, RebuildHappensOnceBeforeRenderingAndOnlyWhenDirty) {
    Image* image = MakeImage({100, 100});
    Step();
    // The version grows by one per rebuild, so an idle frame must leave it alone.
    const int version = image->canvasRenderer().meshVersion();
    Step();
    EXPECT_EQ(image->canvasRenderer().meshVersion(), version);
    // Two changes before one Step cost one rebuild, and the last colour wins.
    image->set_color(Color::red);
    image->set_color(Color::blue);
    EXPECT_TRUE(image->verticesDirty());
    Step();
    EXPECT_EQ(image->canvasRenderer().meshVersion(), version + 1);
    EXPECT_EQ(image->mesh().vertices[0].color, Color32(0, 0, 255, 255));
    image->rectTransform()->set_sizeDelta({10, 10});
    Step();
    EXPECT_FLOAT_EQ(image->mesh().vertices[0].position.x, -5) << "a size change rebuilds the mesh";
}

TEST_F(GraphicTest, GraphicsRebuiltInTheSameFrameKeepTheirOwnMeshes) {
    // The builder is shared between graphics: no vertex of one may show up in another.
    Sprite* sprite = MakeSprite(30, 30, {0, 0, 30, 30}, {10, 10, 10, 10});
    Image* sliced = MakeImage({100, 60}, sprite);
    sliced->set_type(Image::Type::Sliced);
    Image* quad = MakeImage({20, 10});
    for (int frame = 0; frame < 3; ++frame) {
        // A new colour in each frame (0, 0.25, 0.5) makes both images rebuild in the same Step.
        const auto c = static_cast<float>(frame) * 0.25f;
        sliced->set_color(Color(c, 0, 0, 1));
        quad->set_color(Color(0, c, 0, 1));
        Step();
        ASSERT_EQ(sliced->mesh().vertices.size(), 36u);
        ASSERT_EQ(sliced->mesh().indices.size(), 54u);
        ASSERT_EQ(quad->mesh().vertices.size(), 4u);
        // Leftovers of the sliced image's 36 vertices would shift these indices or lengthen the
        // list.
        EXPECT_EQ(quad->mesh().indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
        ExpectVert(quad->mesh().vertices[2], 10, 5, 1, 1);
        EXPECT_EQ(quad->mesh().vertices[0].color, Color32(Color(0, c, 0, 1)));
        ExpectVert(sliced->mesh().vertices[0], -50, -30, 0, 0);
    }
}

TEST_F(GraphicTest, RawImageMapsItsUvRect) {
    GameObject* go = MakeRect("Raw", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20});
    auto* raw = go->AddComponent<RawImage>();
    auto* tex = Object::Create<Texture2D>(64, 64);
    m_Owned.push_back(tex);
    raw->set_texture(tex);
    // x, y, width, height: U runs from 0.5 to 1.0 and V from 0.25 to 0.75.
    raw->set_uvRect({0.5f, 0.25f, 0.5f, 0.5f});
    Step();
    ExpectVert(raw->mesh().vertices[0], -20, -10, 0.5f, 0.25f);
    ExpectVert(raw->mesh().vertices[2], 20, 10, 1.0f, 0.75f);
    EXPECT_EQ(raw->canvasRenderer().texture(), tex);
    raw->SetNativeSize();
    // Only the part inside the UV rect counts: 64 * 0.5 = 32.
    EXPECT_EQ(raw->rectTransform()->rect().size(), Vector2(32, 32));
}

TEST(VertexHelperTest, BuildsQuadsStreamsAndRefusesHugeMeshes) {
    VertexHelper vh;
    UIVertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i].position = Vector3(static_cast<float>(i), 0, 0);
    // This loose vertex takes index 0, so the quad's usual 0, 1, 2, 2, 3, 0 must come out shifted
    // by one. No triangle uses it, so it never reaches the stream.
    vh.AddVert(Vector3(9, 9, 9), Color32(1, 2, 3, 4), Vector2(0.5f, 0.5f));
    vh.AddUIVertexQuad(quad);
    EXPECT_EQ(vh.currentVertCount(), 5);
    EXPECT_EQ(vh.indices(), (std::vector<int>{1, 2, 3, 3, 4, 1}));
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 6u);
    EXPECT_FLOAT_EQ(stream[3].position.x, 2);

    UIVertex out;
    EXPECT_FALSE(vh.PopulateUIVertex(out, 5));
    EXPECT_FALSE(vh.SetUIVertex(out, -1));

    testing_support::LogCapture log;
    VertexHelper big;
    // Exactly kMaxVertices is already refused.
    for (int i = 0; i < VertexHelper::kMaxVertices; ++i) big.AddVert(UIVertex{});
    UIMesh mesh;
    // Old content is put in to show that a refusal empties the target instead of leaving it as it
    // was.
    mesh.vertices.resize(3);
    EXPECT_FALSE(big.FillMesh(mesh));
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(log.Contains("65000"));
    mesh.vertices.resize(3);
    EXPECT_FALSE(big.SwapIntoMesh(mesh)) << "the limit holds without the copy too";
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(vh.SwapIntoMesh(mesh));
    EXPECT_EQ(mesh.vertices.size(), 5u);
    EXPECT_EQ(mesh.indices, (std::vector<int>{1, 2, 3, 3, 4, 1}));
}

TEST(TextureTest, BilinearReadsBetweenTexelCentresAndWraps) {
    Texture2D tex(2, 1);
    ASSERT_FALSE(tex.SetPixels({Color::black}));
    ASSERT_TRUE(tex.SetPixels({Color::black, Color::white}));
    // Two texels have their centres at u = 0.25 and 0.75, where the read gives the pure colour.
    // 0.5 is halfway between them, and 1.0 is halfway between the white texel and the black one
    // repeated after it.
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.25f, 0.5f).r, 0);
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.5f, 0.5f).r, 0.5f);
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.75f, 0.5f).r, 1);
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(1.0f, 0.5f).r, 0.5f) << "repeats past the edge";
    Texture2D unreadable(4, 4);
    EXPECT_THROW(unreadable.GetPixelBilinear(0.5f, 0.5f), std::runtime_error);
}

TEST_F(GraphicTest, AlphaHitTestReadsTheSpriteTexture) {
    auto* tex = Object::Create<Texture2D>(2, 2);
    m_Owned.push_back(tex);
    // Both rows are alike, transparent left and opaque right, so only the x of the tested point
    // matters.
    tex->SetPixels({Color(1, 1, 1, 0), Color(1, 1, 1, 1), Color(1, 1, 1, 0), Color(1, 1, 1, 1)});
    Sprite* sprite = Sprite::Create(tex, {0, 0, 2, 2});
    m_Owned.push_back(sprite);
    Image* image = MakeImage({100, 100}, sprite);
    image->set_alphaHitTestMinimumThreshold(0.5f);
    // The image spans x 350 to 450 on the 800-wide canvas, so 360 and 440 lie 10 units inside its
    // left and right edges.
    EXPECT_FALSE(image->IsRaycastLocationValid({360, 300}, nullptr)) << "left: transparent";
    EXPECT_TRUE(image->IsRaycastLocationValid({440, 300}, nullptr)) << "right: opaque";

    image->set_alphaHitTestMinimumThreshold(1.5f);
    EXPECT_FALSE(image->IsRaycastLocationValid({440, 300}, nullptr));

    // MakeSprite sets no pixels, so the alpha cannot be checked: the hit counts and a message is
    // logged.
    Image* other = MakeImage({100, 100}, MakeSprite(2, 2, {0, 0, 2, 2}));
    other->set_alphaHitTestMinimumThreshold(0.5f);
    EXPECT_TRUE(other->IsRaycastLocationValid({360, 300}, nullptr)) << "an unreadable texture does not block";
    EXPECT_TRUE(m_Player.log().Contains("cannot be read"));
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST(SpriteTest, PolygonGeometryIsInUnitsAroundThePivotAndValidated) {
    Texture2D tex(200, 100);
    Sprite* s = Sprite::Create(&tex, {100, 0, 100, 50}, {0.5f, 0.5f}, 50);
    ASSERT_EQ(s->vertices().size(), 4u);
    // 100 by 50 pixels at 50 per unit is 2 by 1 units, split evenly by the centred pivot.
    EXPECT_EQ(s->vertices()[0], Vector2(-1, -0.5f));
    EXPECT_EQ(s->vertices()[2], Vector2(1, 0.5f));
    EXPECT_EQ(s->uv()[0], Vector2(0.5f, 0));
    EXPECT_EQ(s->uv()[2], Vector2(1, 0.5f));

    testing_support::LogCapture log;
    // The refusals in turn: a point at y = 60 above the 50-pixel rect, an index 3 with only three
    // points, and two indices that make no whole triangle.
    EXPECT_FALSE(s->OverrideGeometry({{0, 0}, {10, 60}, {20, 0}}, {0, 1, 2})) << "outside the rect";
    EXPECT_FALSE(s->OverrideGeometry({{0, 0}, {10, 10}, {20, 0}}, {0, 1, 3}));
    EXPECT_FALSE(s->OverrideGeometry({{0, 0}, {10, 10}, {20, 0}}, {0, 1}));
    EXPECT_EQ(s->triangles().size(), 6u) << "a refused outline leaves the old one";
    EXPECT_TRUE(s->OverrideGeometry({{0, 0}, {50, 50}, {100, 0}}, {0, 1, 2}));
    // Outline points are pixels from the rect's corner: (50, 50) becomes (50 - 50) / 50 = 0 and
    // (50 - 25) / 50 = 0.5.
    EXPECT_EQ(s->vertices()[1], Vector2(0, 0.5f));
    EXPECT_EQ(log.Count("OverrideGeometry"), 3u);
    Object::DestroyImmediate(s);
}

}  // namespace
}  // namespace ui_test
