// The gradient mesh effects on real canvases: quad splits at inner keys, the colour modes,
// the held gradient, collapsed edges, and the offset gradient.
#include <array>
#include <cmath>

#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/UiComponentTypes.h"
#include "widgets/WidgetTypes.h"
#include "widgets/effects/GradientColor.h"
#include "widgets/effects/UIGradient.h"
#include "widgets/toggles/GradientColorToggle.h"

namespace widgets_test {
namespace {

using namespace ui_test;
using namespace Corvane::UI::Extensions;
using engine::Gradient;

// Draws the quads it is given (bottom left, top left, top right, bottom right), in order.
class QuadsGraphic : public MaskableGraphic {
public:
    // A plain field: changing it draws nothing new until SetVerticesDirty is called and a frame
    // rebuilds the mesh.
    std::vector<std::array<Vector2, 4>> quads;
    Color32 vertexColor{255, 255, 255, 255};
    const char* GetTypeName() const override { return "widgets_test.QuadsGraphic"; }

protected:
    // Starts from a cleared helper, then adds four vertices per quad, so the mesh before any
    // effect has exactly the corners the test gave.
    void OnPopulateMesh(VertexHelper& vh) override {
        vh.Clear();
        for (const auto& q : quads) {
            UIVertex v[4];
            for (int k = 0; k < 4; ++k) {
                v[k].position = Vector3(q[static_cast<std::size_t>(k)].x, q[static_cast<std::size_t>(k)].y, 0);
                v[k].color = vertexColor;
                // The corner number goes into uv0.x, 0 to 3, so that a vertex made by a split
                // shows which edge it lies on and how far along.
                v[k].uv0 = Vector4(static_cast<float>(k), 0, 0, 0);
            }
            vh.AddUIVertexQuad(v);
        }
    }
};

// Corners in the order QuadsGraphic expects: bottom left, top left, top right, bottom right.
std::array<Vector2, 4> Box(float x0, float y0, float x1, float y1) { return {{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}}; }

// Each call returns a new gradient object, which matters because the effect tells gradients apart
// by identity. Keys are value and time pairs, and the default alpha keys are opaque from start to
// end.
std::shared_ptr<Gradient> Keys(std::vector<engine::GradientColorKey> colors, std::vector<engine::GradientAlphaKey> alphas = {{1, 0}, {1, 1}}) {
    auto g = std::make_shared<Gradient>();
    g->SetKeys(std::move(colors), std::move(alphas));
    return g;
}

const Color32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

class GradientEffectsTest : public UIFixture {
protected:
    // The type registrations let the template tests below name these components in JSON; they are
    // needed only once per suite.
    static void SetUpTestSuite() {
        RegisterUiComponentTypes();
        engine::render::RegisterRenderTypes();
        CV::Widgets::RegisterWidgetTypes();
    }
    // Every call makes its own canvas and object, so loops can build several cases without sharing
    // a mesh. The graphic is marked dirty after the quads are set, since the field does not do
    // that itself.
    QuadsGraphic* MakeQuads(std::vector<std::array<Vector2, 4>> quads) {
        GameObject* go = MakeRect("Quads", MakeCanvas());
        auto* g = go->AddComponent<QuadsGraphic>();
        g->quads = std::move(quads);
        g->SetVerticesDirty();
        return g;
    }
    // Colours in mesh order, so a comparison checks the order of the vertices as well as their
    // tint.
    static std::vector<Color32> Colors(const Graphic& g) {
        std::vector<Color32> out;
        for (const UIVertex& v : g.mesh().vertices) out.push_back(v.color);
        return out;
    }
    static std::vector<float> Ys(const Graphic& g) {
        std::vector<float> out;
        for (const UIVertex& v : g.mesh().vertices) out.push_back(v.position.y);
        return out;
    }
};

// The quad spans y 0 to 100, so the key at 0.5 falls at y 50 and cuts it into a lower and an upper
// half. Each half is two triangles, which makes 2 x 6 = 12 vertices.
TEST_F(GradientEffectsTest, ThreeKeysSplitOneQuadAtMidHeight) {
    QuadsGraphic* g = MakeQuads({Box(0, 0, 100, 100)});
    auto* effect = g->gameObject()->AddComponent<GradientColor>();
    effect->set_color(Keys({{Color::red, 0}, {Color::green, 0.5f}, {Color::blue, 1}}));
    Step();
    // A N1 N2 N2 D A, then N1 B C C N2 N1.
    EXPECT_EQ(Ys(*g), (std::vector<float>{0, 50, 50, 50, 0, 0, 50, 100, 100, 100, 50, 50}));
    // The colour follows the height of each vertex: red at 0, green at 50, blue at 100.
    EXPECT_EQ(Colors(*g), (std::vector<Color32>{kRed, kGreen, kGreen, kGreen, kRed, kRed, kGreen, kBlue, kBlue, kBlue, kGreen, kGreen}));
    // The new vertices sit on their edges, uv0 following, with zero normal and tangent.
    const UIVertex& n1 = g->mesh().vertices[1];
    EXPECT_FLOAT_EQ(n1.position.x, 0);
    EXPECT_FLOAT_EQ(n1.uv0.x, 0.5f);  // halfway from BL (uv 0) to TL (uv 1)
    EXPECT_EQ(n1.normal, Vector3::zero);
    EXPECT_EQ(n1.tangent, Vector4());
    // The partner vertex sits on the right edge of the quad at the same height.
    EXPECT_FLOAT_EQ(g->mesh().vertices[2].position.x, 100);
}

// A key splits a quad only when it falls strictly inside it; one that meets an edge or a gap
// leaves the mesh at 6 vertices per quad. With a split the total grows by 6: four glyphs give 4 x
// 6 + 6 = 30.
TEST_F(GradientEffectsTest, SplitsOnlyWhereAKeyCrossesTheFirstSpanningQuad) {
    struct Case {
        const char* name;
        GradientDirection direction;
        std::vector<std::array<Vector2, 4>> quads;
        float keyTime;
        std::size_t vertices;
        // 99 lies beyond every vertex count in the table and means that no quad is split.
        std::size_t splitQuad;  // first vertex of the split quad
    };
    const Case cases[] = {
        {"key on a quad edge", GradientDirection::Vertical, {Box(0, 0, 100, 50), Box(0, 50, 100, 100)}, 0.5f, 12, 99},
        {"key in a gap between quads", GradientDirection::Vertical, {Box(0, 0, 100, 40), Box(0, 60, 100, 100)}, 0.5f, 12, 99},
        // Two lines of two glyphs: only the first glyph in stream order that spans x 50 splits.
        {"horizontal, two lines", GradientDirection::Horizontal,
         {Box(0, 60, 40, 100), Box(40, 60, 100, 100), Box(0, 0, 40, 40), Box(40, 0, 100, 40)}, 0.5f, 30, 6},
        {"vertical, second quad spans", GradientDirection::Vertical, {Box(0, 0, 100, 20), Box(0, 20, 100, 100)}, 0.5f, 18, 6},
    };
    // In the two-line case the first glyph ends at x 40, so the second, starting at vertex 6, is
    // the first to span x 50. The glyph below it spans x 50 too but stays whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadsGraphic* g = MakeQuads(c.quads);
        auto* effect = g->gameObject()->AddComponent<GradientColor>();
        effect->set_direction(c.direction);
        effect->set_color(Keys({{Color::red, 0}, {Color::green, c.keyTime}, {Color::blue, 1}}));
        Step();
        // Asserted, not just expected, because the vertex read next depends on the count.
        ASSERT_EQ(g->mesh().vertices.size(), c.vertices);
        if (c.splitQuad < c.vertices) {
            // Two past the start of the split quad is a vertex on the cutting line in both
            // directions.
            const UIVertex& n1 = g->mesh().vertices[c.splitQuad + 2];
            EXPECT_FLOAT_EQ(c.direction == GradientDirection::Vertical ? n1.position.y : n1.position.x, 50);
            EXPECT_EQ(n1.color, kGreen);
        }
    }
}

// Finding how far a key lies along an edge divides by the extent of that edge, which is zero here.
// The results must still be finite numbers.
TEST_F(GradientEffectsTest, CollapsedOrFlatGeometryGivesNoNaN) {
    // A skewed quad whose right edge has no height, and a quad with no height at all.
    const std::array<Vector2, 4> skewed{{{0, 0}, {0, 100}, {100, 50}, {100, 50}}};
    for (const auto& quad : {skewed, Box(0, 30, 100, 30)}) {
        QuadsGraphic* g = MakeQuads({quad});
        auto* effect = g->gameObject()->AddComponent<GradientColor>();
        // The key at 0.25 falls at y 25 of the skewed quad, which crosses the left edge but not
        // the right one.
        effect->set_color(Keys({{Color::red, 0}, {Color::green, 0.25f}, {Color::blue, 1}}));
        Step();
        for (const UIVertex& v : g->mesh().vertices) {
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.uv0.x));
        }
        // Tells the two shapes apart by the left edge: both ends at 30 in the flat quad, 0 and 100
        // in the skewed one.
        if (quad[0].y == quad[1].y) {
            // Without any height there is nothing to split, so the quad stays at two triangles.
            EXPECT_EQ(g->mesh().vertices.size(), 6u);
            for (const Color32& c : Colors(*g)) EXPECT_EQ(c, kRed);  // the colour at time 0
        } else {
            ASSERT_EQ(g->mesh().vertices.size(), 12u);
            const UIVertex& n2 = g->mesh().vertices[2];  // on the collapsed edge, at edge A->B's t
            EXPECT_FLOAT_EQ(n2.position.x, 100);
            EXPECT_FLOAT_EQ(n2.position.y, 50);
            // The right edge has no height of its own, so it borrows the left edge's 25 / 100 =
            // 0.25. Going from bottom right (uv 3) to top right (uv 2), that gives 3 - 0.25 =
            // 2.75.
            EXPECT_FLOAT_EQ(n2.uv0.x, 3 + (2 - 3) * 0.25f);
        }
    }
}

TEST_F(GradientEffectsTest, HeldGradientAndNullAssignment) {
    QuadsGraphic* g = MakeQuads({Box(0, 0, 100, 100)});
    // A vertex colour unlike any gradient colour used here, so it is plain whether the mesh shows
    // the gradient or the vertex.
    g->vertexColor = Color32(10, 20, 30, 255);
    auto* effect = g->gameObject()->AddComponent<GradientColor>();
    auto red = Keys({{Color::red, 0}, {Color::red, 1}});
    effect->set_color(red);
    Step();
    // Pure red with no trace of the vertex colour: the effect replaces colours until another mode
    // is set.
    EXPECT_EQ(Colors(*g).front(), kRed);
    // The same object changed in place: no rebuild, no re-read.
    red->set_colorKeys({{Color::blue, 0}, {Color::blue, 1}});
    const int version = g->canvasRenderer().meshVersion();
    // Assigning the object already held counts as no change, even though its keys are different
    // now. A caller that edits a gradient in place therefore does not see it drawn through this
    // setter.
    effect->set_color(red);
    Step();
    EXPECT_EQ(g->canvasRenderer().meshVersion(), version);
    // Null keeps the held object but gives it the default white keys.
    effect->set_color(nullptr);
    // The effect shares the object with its caller, so assigning null rewrites the keys of the
    // caller's own gradient too.
    EXPECT_EQ(effect->color(), red);
    EXPECT_EQ(red->colorKeys(), GradientColor::m_DefaultColorKeys);
    Step();
    for (const Color32& c : Colors(*g)) EXPECT_EQ(c, kWhite);
    effect->set_colorMode(ColorMode::Multiply);
    Step();
    // White times the vertex colour gives the vertex colour back.
    for (const Color32& c : Colors(*g)) EXPECT_EQ(c, Color32(10, 20, 30, 255));
}

// The split works on quads, so an image that draws its sprite's own triangles keeps its three
// vertices and its white colour.
TEST_F(GradientEffectsTest, ImageDrawingItsSpriteMeshIsLeftAlone) {
    GameObject* go = MakeRect("Icon", MakeCanvas());
    auto* image = go->AddComponent<Image>();
    auto* tex = Object::Create<engine::render::Texture2D>(16, 16);
    auto* sprite = engine::render::Sprite::Create(tex, engine::Rect(0, 0, 16, 16));
    // A single triangle gives the sprite a mesh that cannot be mistaken for the four corners of a
    // quad.
    sprite->OverrideGeometry({{0, 0}, {16, 0}, {8, 16}}, {0, 1, 2});
    image->set_sprite(sprite);
    image->set_useSpriteMesh(true);
    auto* effect = go->AddComponent<GradientColor>();
    effect->set_color(Keys({{Color::red, 0}, {Color::green, 0.5f}, {Color::blue, 1}}));
    Step();
    EXPECT_EQ(image->mesh().vertices.size(), 3u);
    for (const Color32& c : Colors(*image)) EXPECT_EQ(c, kWhite);
    // Back on the plain quad the same effect applies without being set again: 2 halves x 6
    // vertices.
    image->set_useSpriteMesh(false);
    Step();
    EXPECT_EQ(image->mesh().vertices.size(), 12u) << "the quad as a split triangle stream";
    // Destroyed from user to used: the object showing the sprite, then the sprite, then its
    // texture.
    Object::DestroyImmediate(go);
    Object::DestroyImmediate(sprite);
    Object::DestroyImmediate(tex);
}

TEST_F(GradientEffectsTest, ColourModes) {
    struct Case {
        ColorMode mode;
        Color32 vertex;
        Color gradient;
        Color32 expected;
    };
    // Override ignores the vertex: 0.5 x 255 = 127.5 rounds to 128. Additive sums and clamps: 200
    // + 128 stops at 255, 100 + 128 = 228, 50 + 128 = 178. Multiply halves each colour channel,
    // 200 to 100, and keeps alpha at 255 because the gradient's alpha is 1.
    const Case cases[] = {
        {ColorMode::Override, Color32(200, 100, 50, 255), Color(0.5f, 0.5f, 0.5f, 0.5f), Color32(128, 128, 128, 128)},
        {ColorMode::Additive, Color32(200, 100, 50, 255), Color(0.5f, 0.5f, 0.5f, 0.5f), Color32(255, 228, 178, 255)},
        {ColorMode::Multiply, Color32(200, 100, 50, 255), Color(0.5f, 0.5f, 0.5f, 1), Color32(100, 50, 25, 255)},
    };
    for (const Case& c : cases) {
        QuadsGraphic* g = MakeQuads({Box(0, 0, 100, 100)});
        g->vertexColor = c.vertex;
        auto* effect = g->gameObject()->AddComponent<GradientColor>();
        effect->set_colorMode(c.mode);
        // Alpha has its own keys in a gradient, so the colour's alpha is passed a second time
        // there. Both ends are equal, which gives every vertex the same result.
        effect->set_color(Keys({{c.gradient, 0}, {c.gradient, 1}}, {{c.gradient.a, 0}, {c.gradient.a, 1}}));
        Step();
        for (const Color32& got : Colors(*g)) EXPECT_EQ(got, c.expected) << static_cast<int>(c.mode);
    }
}

TEST_F(GradientEffectsTest, SetGradientColorGivesATwoKeyGradient) {
    QuadsGraphic* g = MakeQuads({Box(0, 0, 100, 100)});
    auto* effect = g->gameObject()->AddComponent<GradientColor>();
    const auto before = effect->color();
    SetGradientColor(effect, Color::red, Color::blue);
    // A null effect is accepted and nothing happens.
    SetGradientColor(nullptr, Color::red, Color::blue);
    // The helper must install a new gradient object instead of editing the one held, since the
    // setter reacts to a different object.
    ASSERT_NE(effect->color(), before);
    EXPECT_EQ(effect->color()->colorKeys(), (std::vector<engine::GradientColorKey>{{Color::red, 0}, {Color::blue, 1}}));
    EXPECT_EQ(effect->color()->alphaKeys(), GradientColor::m_DefaultAlphaKeys);
    Step();
    EXPECT_EQ(Colors(*g)[0], kRed);   // BL
    EXPECT_EQ(Colors(*g)[1], kBlue);  // TL
}

// Offset is subtracted from the position along the gradient, and what falls outside 0 to 1 takes
// the end colour.
TEST_F(GradientEffectsTest, UIGradientOffsetAndStoredGradients) {
    QuadsGraphic* g = MakeQuads({Box(0, 0, 100, 100)});
    auto* effect = g->gameObject()->AddComponent<UIGradient>();
    // Gradient and Offset are plain fields, so the mesh has to be marked dirty by hand after they
    // are written.
    effect->gradient = Keys({{Color::red, 0}, {Color::blue, 1}});
    effect->Offset = 0.5f;
    g->SetVerticesDirty();
    Step();
    // Indexed vertices BL TL TR BR: bottom at -0.5 (clamped to red), top at 0.5.
    EXPECT_EQ(Colors(*g), (std::vector<Color32>{kRed, Color32(128, 0, 128, 255), Color32(128, 0, 128, 255), kRed}));
    effect->gradients = {Keys({{Color::green, 0}, {Color::green, 1}})};
    // The list has one entry, so -1, 1 and 5 are all out of range and must leave the current
    // gradient alone.
    for (int index : {-1, 1, 5}) effect->SetGradient(index);
    EXPECT_NE(effect->gradient, effect->gradients[0]);
    // No manual dirtying this time: a valid index makes SetGradient request the rebuild. The
    // offset written after it still counts, because the mesh is rebuilt only in the Step.
    effect->SetGradient(0);
    effect->Offset = 0;
    Step();
    for (const Color32& c : Colors(*g)) EXPECT_EQ(c, kGreen);
}

TEST_F(GradientEffectsTest, TemplateFields) {
    std::string error;
    // Covers the accepted spellings: enums by name or by number, colour keys as [r, g, b, time] or
    // as an object with color and time, alpha keys as [alpha, time], and an empty object for a
    // default gradient.
    auto source = content::GameObjectTemplate::Parse(R"({"name": "Label", "components": [{"$type": "engine.ui.RectTransform"},
        {"$type": "engine.ui.Image"},
        {"$type": "Corvane.UI.Extensions.GradientColor", "m_Direction": "Horizontal", "m_ColorMode": 2,
         "m_Color": {"m_ColorKeys": [[1, 0, 0, 0], [0, 0, 1, 1]], "m_AlphaKeys": [[1, 0], [0.5, 1]], "m_Mode": "Fixed"}},
        {"$type": "UIGradient", "GradientType": "Horizontal", "Offset": 0.25,
         "gradients": [{"m_ColorKeys": [{"color": [0, 1, 0, 1], "time": 0}]}, {}]}]})",
                                                     "Label", error);
    ASSERT_TRUE(source) << error;
    GameObject* go = content::Instantiate(*source);
    auto* gc = go->GetComponent<GradientColor>();
    auto* ug = go->GetComponent<UIGradient>();
    ASSERT_TRUE(gc && ug);
    EXPECT_EQ(gc->direction(), GradientDirection::Horizontal);
    // The number 2 in the template selects Multiply.
    EXPECT_EQ(gc->colorMode(), ColorMode::Multiply);
    EXPECT_EQ(gc->color()->mode(), engine::GradientMode::Fixed);
    EXPECT_EQ(gc->color()->colorKeys(), (std::vector<engine::GradientColorKey>{{Color::red, 0}, {Color::blue, 1}}));
    // The last alpha key, [0.5, 1], puts 0.5 at time 1.
    EXPECT_EQ(gc->color()->Evaluate(1).a, 0.5f);
    EXPECT_EQ(ug->GradientType, UIGradient::Type::Horizontal);
    EXPECT_FLOAT_EQ(ug->Offset, 0.25f);
    ASSERT_EQ(ug->gradients.size(), 2u);
    // A single key colours the whole range, so a time well past it still gives green.
    EXPECT_EQ(ug->gradients[0]->Evaluate(0.7f), Color::green);
    // The empty object becomes a real gradient that is white throughout, not a null entry.
    EXPECT_EQ(ug->gradients[1]->Evaluate(0.7f), Color::white);
    // A gradient that cannot be read is reported and the default stays.
    auto bad = content::GameObjectTemplate::Parse(R"({"name": "Bad", "components": [{"$type": "engine.ui.RectTransform"},
        {"$type": "Corvane.UI.Extensions.GradientColor", "m_Color": {"m_ColorKeys": [[1, 0]]}}]})",
                                                  "Bad", error);
    // A key of two numbers is valid JSON, so parsing succeeds; the trouble shows only when the
    // component is filled.
    ASSERT_TRUE(bad);
    GameObject* badGo = content::Instantiate(*bad);
    // Compared by value with a default gradient, not by pointer.
    EXPECT_EQ(*badGo->GetComponent<GradientColor>()->color(), Gradient());
    EXPECT_TRUE(m_Player.log().Contains("m_Color"));
}

// The toggle calls the handler through a persistent call, found by target id and method name, so
// this covers the path from the template to the repainted mesh.
TEST_F(GradientEffectsTest, ToggleSwitchesTheEffectsGradientByName) {
    std::string error;
    auto source = content::GameObjectTemplate::Parse(R"({"name": "Tab", "components": [{"$type": "engine.ui.RectTransform"},
        {"$type": "engine.ui.Image"}, {"$type": "Corvane.UI.Extensions.GradientColor"},
        {"$type": "GradientColorToggle", "$id": 3,
         "m_OnColor": {"m_ColorKeys": [[1, 0, 0, 0], [1, 0, 0, 1]]}, "m_OffColor": {"m_ColorKeys": [[0, 0, 1, 0], [0, 0, 1, 1]]}}],
      "children": [{"name": "Switch", "components": [{"$type": "engine.ui.RectTransform"},
          {"$type": "engine.ui.Toggle", "m_OnValueChanged": {"m_PersistentCalls": [
            {"m_Target": {"$ref": 3}, "m_MethodName": "OnValueChanged"}]}}]}]})",
                                                     "Tab", error);
    ASSERT_TRUE(source) << error;
    GameObject* go = content::Instantiate(*source);
    // Template objects start outside any canvas; the image needs one above it to build the mesh
    // read below.
    go->transform()->SetParent(MakeCanvas()->transform(), false);
    auto* toggle = go->transform()->GetChild(0)->gameObject()->GetComponent<Toggle>();
    auto* handler = go->GetComponent<GradientColorToggle>();
    auto* image = go->GetComponent<Image>();
    ASSERT_TRUE(toggle && handler && image);
    // The template gives the handler no reference to the effect, so it has to find the one on its
    // own object.
    EXPECT_EQ(handler->gradientColor(), go->GetComponent<GradientColor>());
    toggle->set_isOn(true);
    // Checked by pointer and before any frame: the event runs inside set_isOn and hands the stored
    // gradient itself to the effect.
    EXPECT_EQ(handler->gradientColor()->color(), handler->m_OnColor);
    Step();
    EXPECT_EQ(Colors(*image).front(), kRed);
    toggle->set_isOn(false);
    Step();
    EXPECT_EQ(Colors(*image).front(), kBlue);
    // The gradient already shown is the same object: nothing is rebuilt.
    const int version = image->canvasRenderer().meshVersion();
    // Called directly, because setting the toggle to the value it already has would not be a sure
    // way to reach the handler.
    handler->OnValueChanged(false);
    Step();
    EXPECT_EQ(image->canvasRenderer().meshVersion(), version);
    // The log must also be free of "skipped" messages for the template and its persistent call.
    EXPECT_FALSE(m_Player.log().Contains("skipped"));
}

}  // namespace
}  // namespace widgets_test
