// Arched text, the UV-animated material copy and the graphic that never draws, on real
// canvases through the frame's update and canvas rebuild.
#include <cmath>

#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/UiComponentTypes.h"
#include "widgets/WidgetTypes.h"
#include "widgets/mesh/ArchedText.h"
#include "widgets/mesh/GraphicText.h"
#include "widgets/mesh/SpriteAsset.h"
#include "widgets/mesh/UIUVAnimation.h"

namespace widgets_test {
namespace {

using namespace ui_test;
using engine::render::Material;
using engine::text::HorizontalAlignmentOptions;
using engine::text::TextMeshUI;

// Checks mesh widgets by building them on a canvas, stepping whole frames and reading back the
// mesh, material or raycast result that comes out. The suite registers UI, render and widget types
// once, which the template and settings-file tests need in order to resolve their "$type" names.
// The arched text tests add a fixture that can lay out the same text with and without the bend, so
// expectations are relative to the flat layout and not to fixed coordinates.
class MeshWidgetsTest : public UIFixture {
protected:
    static void SetUpTestSuite() {
        RegisterUiComponentTypes();
        engine::render::RegisterRenderTypes();
        CV::Widgets::RegisterWidgetTypes();
    }
    // Built anew for each test, since gtest constructs a fixture per test, and after
    // SetUpTestSuite has registered the types.
    GameObject* m_Canvas = MakeCanvas();
};

// Bottom centre of glyph quad q and the direction of its bottom edge.
Vector3 BottomCentre(const UIMesh& m, int q) {
    // Each glyph takes four vertices, the first and last of them being its bottom corners: quad 2
    // uses vertices 8 and 11.
    return (m.vertices[static_cast<std::size_t>(4 * q)].position + m.vertices[static_cast<std::size_t>(4 * q + 3)].position) / 2;
}
// Runs from the first to the last vertex of the quad, left to right, so y / x of the result is the
// slope of the glyph whatever its width.
Vector3 BottomEdge(const UIMesh& m, int q) {
    return (m.vertices[static_cast<std::size_t>(4 * q + 3)].position - m.vertices[static_cast<std::size_t>(4 * q)].position).normalized();
}

class ArchedTextTest : public MeshWidgetsTest {
protected:
    // Repoints m_Text and m_Arch at a new object on every call; Flat works on the latest pair
    // only.
    TextMeshUI* MakeText(const std::string& s) {
        GameObject* go = MakeRect("Title", m_Canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 50});
        m_Text = go->AddComponent<TextMeshUI>();
        m_Text->set_fontSize(10);
        m_Text->set_text(s);
        m_Arch = go->AddComponent<ArchedText>();
        return m_Text;
    }
    // The text as laid out, without the bend.
    UIMesh Flat() {
        // The order matters: the arch must be off before the rebuild, and the mesh is copied by
        // value because the second rebuild, with the arch on again, overwrites it.
        m_Arch->set_enabled(false);
        m_Text->ForceRebuildMesh();
        UIMesh flat = m_Text->mesh();
        m_Arch->set_enabled(true);
        m_Text->ForceRebuildMesh();
        return flat;
    }
    TextMeshUI* m_Text = nullptr;
    ArchedText* m_Arch = nullptr;
};

TEST_F(ArchedTextTest, CharactersFollowTheArchAndStayBentThroughTheCanvasUpdate) {
    MakeText("ab cd");
    Step();  // the update bends, the canvas update rebuilds the text
    // A copy and not a reference, as Flat rebuilds this same mesh on the next line.
    const UIMesh bent = m_Text->mesh();
    const UIMesh flat = Flat();
    ASSERT_EQ(bent.vertices.size(), 16u) << "four glyphs; the space draws nothing";
    // The first glyph keeps its place, turned by the slope at its index (1 of 6 steps).
    EXPECT_NEAR((BottomCentre(bent, 0) - BottomCentre(flat, 0)).magnitude(), 0, 1e-4);
    // The expected slope is a forward difference on the curve: the rise over a step of 0.0001
    // divided by that step. This is why the comparison allows 1e-2.
    const float t = 1.0f / 6;
    const float slope = (m_Arch->vertexCurve.Evaluate(t + 0.0001f) - m_Arch->vertexCurve.Evaluate(t)) / 0.0001f;
    EXPECT_NEAR(BottomEdge(bent, 0).y / BottomEdge(bent, 0).x, slope, 1e-2);
    // Later glyphs are laid along the arch at the layout's spacing (the space's gap kept)
    // and rise on its first half.
    for (int q = 1; q < 4; ++q) {
        SCOPED_TRACE(q);
        // Compares straight distances, not x offsets, because a turned step covers less width.
        // Quads 1 and 2 are 'b' and 'c', so that pair spans the space.
        EXPECT_NEAR((BottomCentre(bent, q) - BottomCentre(bent, q - 1)).magnitude(),
                    (BottomCentre(flat, q) - BottomCentre(flat, q - 1)).magnitude(), 1e-3);
    }
    EXPECT_GT(BottomCentre(bent, 1).y, BottomCentre(bent, 0).y);
    // Another frame with no change keeps the bend.
    Step();
    // Vertex 4 belongs to the second glyph. The first glyph's bottom centre is the same bent or
    // flat, so it would say less about a lost bend.
    EXPECT_NEAR(m_Text->mesh().vertices[4].position.y, bent.vertices[4].position.y, 1e-5);
}

TEST_F(ArchedTextTest, Alignments) {
    struct Case {
        HorizontalAlignmentOptions h;
        ArchedText::TextVAlignment v;
    };
    // Each horizontal option is paired with one vertical option, and the checks below test the two
    // separately; Left has no x check of its own.
    const Case cases[] = {
        {HorizontalAlignmentOptions::Right, ArchedText::TextVAlignment::Base},
        {HorizontalAlignmentOptions::Center, ArchedText::TextVAlignment::Top},
        {HorizontalAlignmentOptions::Left, ArchedText::TextVAlignment::Bottom},
    };
    for (const Case& c : cases) {
        MakeText("abcdef");
        m_Arch->hAlignment = c.h;
        m_Arch->vAlignment = c.v;
        // Bends the mesh at once, so no frame step is needed before reading it.
        m_Arch->ForceUpdateCurveMesh();
        const UIMesh bent = m_Text->mesh();
        const UIMesh flat = Flat();
        const float lastMid = BottomCentre(flat, 5).x;
        const float firstMid = BottomCentre(flat, 0).x;
        const float firstBase = BottomCentre(flat, 0).y;
        // Start values beyond any glyph position, so the first glyph replaces both.
        float high = -1e9f, low = 1e9f;
        for (int q = 0; q < 6; ++q) {
            high = std::fmax(high, BottomCentre(bent, q).y);
            low = std::fmin(low, BottomCentre(bent, q).y);
        }
        if (c.h == HorizontalAlignmentOptions::Right) {
            // Right alignment pins the last glyph: its bottom centre stays where the flat layout
            // had it.
            EXPECT_NEAR(BottomCentre(bent, 5).x, lastMid, 1e-3);
        }
        if (c.h == HorizontalAlignmentOptions::Center) {
            EXPECT_GT(BottomCentre(bent, 0).x, firstMid);  // half the shortfall of the arch
        }
        if (c.v == ArchedText::TextVAlignment::Top) {
            // Top hangs the arch from the flat baseline, so its highest glyph sits there. Bottom
            // below stands the lowest glyph on it, and Base lets the arch rise above it.
            EXPECT_NEAR(high, firstBase, 1e-3);
        }
        if (c.v == ArchedText::TextVAlignment::Bottom) {
            EXPECT_NEAR(low, firstBase, 1e-3);
        }
        if (c.v == ArchedText::TextVAlignment::Base) {
            EXPECT_GT(high, firstBase);
        }
    }
}

TEST_F(ArchedTextTest, SpacesOnlyAndTemplateFields) {
    // Three characters but no glyph quads: the bend has to get through a frame with nothing to
    // move.
    MakeText("   ");
    Step();
    EXPECT_TRUE(m_Text->mesh().vertices.empty());

    std::string error;
    // Covers both spellings of a value: vAlignment by name and hAlignment by number (2 is Right),
    // one curve key as a pair and one as an object with tangents. The "$ref" of 2 resolves to the
    // text component that carries "$id" 2.
    auto source = content::GameObjectTemplate::Parse(R"({"name": "Arch", "components": [{"$type": "engine.ui.RectTransform"},
        {"$type": "engine.text.TextMeshUI", "$id": 2},
        {"$type": "ArchedText", "vAlignment": "Top", "hAlignment": 2, "textComponent": {"$ref": 2},
         "vertexCurve": [[0, 0], {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}]})",
                                                     "Arch", error);
    ASSERT_TRUE(source) << error;
    GameObject* go = content::Instantiate(*source);
    auto* arch = go->GetComponent<ArchedText>();
    ASSERT_TRUE(arch);
    EXPECT_EQ(arch->vAlignment, ArchedText::TextVAlignment::Top);
    EXPECT_EQ(arch->hAlignment, HorizontalAlignmentOptions::Right);
    EXPECT_EQ(arch->textComponent(), go->GetComponent<TextMeshUI>());
    ASSERT_EQ(arch->vertexCurve.length(), 2);
    EXPECT_FLOAT_EQ(arch->vertexCurve.keys()[1].inTangent, 1);
}

TEST_F(MeshWidgetsTest, UVAnimationOwnsOneCopyOfTheBaseMaterial) {
    GameObject* go = MakeRect("Flow", m_Canvas);
    auto* image = go->AddComponent<Image>();
    auto* base = Object::Create<Material>();
    auto* tex = Object::Create<engine::render::Texture2D>(4, 4);
    base->SetTexture("_FlowTex", tex);
    image->set_material(base);
    auto* uv = go->AddComponent<UIUVAnimation>();
    uv->set_textureName("_FlowTex");
    uv->set_offset({0.5f, 0.25f});
    uv->set_scale({2, 3});
    // The base has no such texture, so the second offset has nowhere to go; the copy must not gain
    // the property either.
    uv->set_texture2Name("_Missing");
    uv->set_offset2({9, 9});
    Step();
    // Taken from the canvas renderer, which holds the material the image really draws with, and
    // only after a step has applied it.
    Material* copy = image->canvasRenderer().material();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, base);
    EXPECT_EQ(copy, uv->currentMaterial());
    EXPECT_EQ(copy->GetTextureOffset("_FlowTex"), Vector2(0.5f, 0.25f));
    EXPECT_EQ(copy->GetTextureScale("_FlowTex"), Vector2(2, 3));
    EXPECT_EQ(base->GetTextureOffset("_FlowTex"), Vector2(0, 0)) << "the base is untouched";
    EXPECT_FALSE(copy->HasProperty("_Missing"));

    // Written fields show after the material is marked dirty; the copy is kept.
    uv->set_offset({0.75f, 0});
    image->SetMaterialDirty();
    Step();
    EXPECT_EQ(image->canvasRenderer().material(), copy);
    EXPECT_EQ(copy->GetTextureOffset("_FlowTex"), Vector2(0.75f, 0));

    // A new base replaces the copy; the old one is destroyed.
    engine::ObjRef<Material> oldCopy(copy);
    // Copied from the first base, so it differs in identity and not in content: a different base
    // object is enough to replace the copy.
    auto* base2 = Object::Create<Material>(*base);
    image->set_material(base2);
    Step();
    // An ObjRef turns false once its object is destroyed. The raw pointer copy must not be used
    // from here on.
    EXPECT_FALSE(oldCopy);
    EXPECT_NE(image->canvasRenderer().material(), base2);

    // Disabled, the base goes through; destroyed, the copy goes with the component.
    uv->set_enabled(false);
    Step();
    EXPECT_EQ(image->canvasRenderer().material(), base2);
    // Disabling has not freed the copy: the component still holds it while the renderer shows the
    // base.
    engine::ObjRef<Material> lastCopy(uv->currentMaterial());
    ASSERT_TRUE(lastCopy);
    Object::Destroy(uv);
    Step();
    EXPECT_FALSE(lastCopy);
    // Created by the test, so destroyed by the test; the component's copies are already gone.
    for (Object* o : {static_cast<Object*>(base), static_cast<Object*>(base2), static_cast<Object*>(tex)}) Object::DestroyImmediate(o);
}

TEST_F(MeshWidgetsTest, GraphicTextHasNoMeshAndTakesNoHit) {
    GameObject* systemGo = GameObject::Create("EventSystem");
    auto* system = systemGo->AddComponent<EventSystem>();
    // Anchored to the full canvas with no extra size, so the probe point (400, 300) lies inside it
    // and a miss is not a matter of position.
    GameObject* go = MakeRect("Sprites", m_Canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* graphic = go->AddComponent<GraphicText>();
    // Without a sprite asset the graphic falls back to the shared white texture.
    EXPECT_EQ(graphic->mainTexture(), Graphic::whiteTexture());
    auto* asset = Object::Create<SpriteAsset>();
    auto* tex = Object::Create<engine::render::Texture2D>(8, 8);
    asset->texSource = tex;
    graphic->set_spriteAsset(asset);
    EXPECT_EQ(graphic->mainTexture(), tex);
    // Builds fresh event data and a fresh list on each call, so hits of an earlier round cannot be
    // counted again.
    auto hits = [&] {
        PointerEventData data(system);
        data.position = {400, 300};
        std::vector<RaycastResult> results;
        system->RaycastAll(data, results);
        return results.size();
    };
    // The first round sees the graphic as created. The second sees it after the dirtying and the
    // move at the end of the first, which could have registered it again.
    for (int round = 0; round < 2; ++round) {
        Step();
        EXPECT_TRUE(graphic->mesh().vertices.empty());
        EXPECT_EQ(hits(), 0u);
        EXPECT_TRUE(GraphicRegistry::GetGraphicsForCanvas(m_Canvas->GetComponent<Canvas>()).empty());
        // Marked dirty and moved under another parent: it leaves the canvas again.
        graphic->SetAllDirty();
        go->transform()->SetParent(MakeRect("Holder", m_Canvas)->transform(), false);
    }
    // An image in its place is hit, so the probe itself works.
    MakeRect("Plain", m_Canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
    Step();
    // Exactly one: the image is hit, while the graphic, still on the canvas under the last holder,
    // adds nothing.
    EXPECT_EQ(hits(), 1u);
    Object::DestroyImmediate(asset);
    Object::DestroyImmediate(tex);
}

TEST_F(MeshWidgetsTest, SpriteAssetRecordsFromASettingsFile) {
    // Written with its extension but loaded without it. The second group is left as {} to show the
    // defaults.
    m_Player.WriteBuiltin("UI/Emoji.json", R"({"$type": "SpriteAsset", "ID": 7, "_IsStatic": true,
        "listSpriteGroup": [{"tag": "smile", "width": 30, "listSpriteInfor": [{"ID": 1, "name": "smile_0", "pivot": [0.5, 0.5],
            "rect": [0, 0, 32, 32], "tag": "smile", "uv": [[0, 0], [0.5, 0.5]]}]}, {}]})");
    auto* asset = engine::Resources::Load<SpriteAsset>("UI/Emoji");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->ID, 7);
    EXPECT_TRUE(asset->_IsStatic);
    ASSERT_EQ(asset->listSpriteGroup.size(), 2u);
    const SpriteInforGroup& g = asset->listSpriteGroup[0];
    EXPECT_EQ(g.tag, "smile");
    EXPECT_FLOAT_EQ(g.width, 30);
    // The file gives no size, so this is the default of 1.
    EXPECT_FLOAT_EQ(g.size, 1);
    ASSERT_EQ(g.listSpriteInfor.size(), 1u);
    EXPECT_EQ(g.listSpriteInfor[0].name, "smile_0");
    EXPECT_EQ(g.listSpriteInfor[0].rect, engine::Rect(0, 0, 32, 32));
    EXPECT_EQ(g.listSpriteInfor[0].uv.size(), 2u);
    EXPECT_FLOAT_EQ(asset->listSpriteGroup[1].width, 24);
    EXPECT_TRUE(asset->listSpriteGroup[1].listSpriteInfor.empty());
}

}  // namespace
}  // namespace widgets_test
