// Toggle handlers reached by name from a toggle's value-changed event in a template, and
// each handler's on and off values.
#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/ui/Widgets.h"
#include "widgets/WidgetTypes.h"
#include "widgets/layout/LayoutElements.h"
#include "widgets/layout/RadialLayouts.h"
#include "widgets/layout/SizeControllers.h"
#include "widgets/toggles/Toggles.h"
#include "widgets/WidgetTemplateFixture.h"

namespace widgets_test {
namespace {

using namespace ui_test;
using engine::render::Sprite;
using engine::render::Texture2D;

// Some tests build their objects from a JSON template through Build(), which resolves `$ref`
// numbers to the components carrying the same `$id`. The others create the components directly and
// call the handlers themselves.
class TogglesTest : public WidgetTemplateFixture {};

// The two handlers have different method names, OnValueChanged and OnValueChange, and sit on the
// parent of the object that holds the toggle. The event must find both by target and name, and
// pass the toggle's new state on to them.
TEST_F(TogglesTest, ValueChangedInATemplateReachesEveryHandlerByName) {
    GameObject* root = Build(R"({"name": "Panel", "components": [{"$type": "engine.ui.RectTransform"},
        {"$type": "engine.ui.Image", "$id": 2}, {"$type": "engine.ui.CanvasGroup"},
        {"$type": "CanvasGroupToggle", "$id": 3, "m_OnAlpha": 1, "m_OffAlpha": 0.25},
        {"$type": "ImageColorToggle", "$id": 4, "onColor": {"r": 1, "g": 0, "b": 0, "a": 1}, "offColor": {"r": 0, "g": 0, "b": 1, "a": 1}}],
      "children": [{"name": "Switch", "components": [{"$type": "engine.ui.RectTransform"},
          {"$type": "engine.ui.Toggle", "m_OnValueChanged": {"m_PersistentCalls": [
            {"m_Target": {"$ref": 3}, "m_MethodName": "OnValueChanged"},
            {"m_Target": {"$ref": 4}, "m_MethodName": "OnValueChange"}]}}]}]})");
    ASSERT_TRUE(root);
    auto* toggle = root->transform()->GetChild(0)->gameObject()->GetComponent<Toggle>();
    ASSERT_TRUE(toggle);
    // The toggle starts off, so this is a real change and raises the event. The red and blue
    // colours and the 0.25 alpha can come only from the handlers' template values.
    toggle->set_isOn(true);
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->alpha(), 1);
    EXPECT_EQ(root->GetComponent<Image>()->color(), Color(1, 0, 0, 1));
    toggle->set_isOn(false);
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->alpha(), 0.25f);
    EXPECT_EQ(root->GetComponent<Image>()->color(), Color(0, 0, 1, 1));
    EXPECT_FALSE(m_Player.log().Contains("skipped"));
}

// The sprite is swapped in either state, but the rectangle follows only while nativeSize is set.
// The first call leaves the width at 10 although the new sprite is 40 wide; the second takes the
// full 16 x 8 of the off sprite.
TEST_F(TogglesTest, SpriteToggleWithNativeSizeTakesTheSpritesPixelSize) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("Icon", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* image = go->AddComponent<Image>();
    auto* tex = Object::Create<Texture2D>(64, 64);
    auto* toggle = go->AddComponent<ImageSpriteToggle>();
    toggle->set_OnSprite(Sprite::Create(tex, engine::Rect(0, 0, 40, 20)));
    toggle->set_OffSprite(Sprite::Create(tex, engine::Rect(0, 0, 16, 8)));
    toggle->OnValueChanged(true);
    EXPECT_EQ(image->sprite(), toggle->OnSprite());
    EXPECT_FLOAT_EQ(Rect(go)->rect().width(), 10);  // no native size yet
    toggle->nativeSize = true;
    toggle->OnValueChanged(false);
    EXPECT_EQ(image->sprite(), toggle->OffSprite());
    EXPECT_FLOAT_EQ(Rect(go)->rect().width(), 16);
    EXPECT_FLOAT_EQ(Rect(go)->rect().height(), 8);
    // The sprites go before the texture they are cut from, and they are read from the toggle
    // because the test kept no other pointers to them.
    for (Object* o : {static_cast<Object*>(toggle->OnSprite()), static_cast<Object*>(toggle->OffSprite()), static_cast<Object*>(tex)})
        Object::DestroyImmediate(o);
}

// A size of 0 counts as not set. With 30 and 0 the text stays at 12 even when switched on, because
// applying only one of the pair would leave no size to return to. The colour does not depend on
// the sizes and changes in the same call.
TEST_F(TogglesTest, TextToggleChangesSizeOnlyWhenBothSizesAreSet) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("Label", canvas);
    auto* text = go->AddComponent<engine::text::TextMeshUI>();
    text->set_fontSize(12);
    auto* toggle = go->AddComponent<GLXColorAndMatToggle>();
    toggle->onColor = Color(0, 1, 0, 1);
    toggle->onSize = 30;
    toggle->offSize = 0;
    toggle->OnValueChange(true);
    EXPECT_FLOAT_EQ(text->fontSize(), 12);
    EXPECT_EQ(text->color(), Color(0, 1, 0, 1));
    toggle->offSize = 20;
    // The same state is passed a second time and still takes effect, so the handler does not skip
    // a repeated value. That is how the newly set offSize comes into play.
    toggle->OnValueChange(true);
    EXPECT_FLOAT_EQ(text->fontSize(), 30);
    toggle->OnValueChange(false);
    EXPECT_FLOAT_EQ(text->fontSize(), 20);
    // offColor was left untouched, so white here is its default.
    EXPECT_EQ(text->color(), Color::white);
}

// Margins are replaced, not saved and restored. Once setMargin is on, switching off writes the off
// margin, left here at its default of zero, and the text's first margins of 1, 2, 3, 4 do not come
// back.
TEST_F(TogglesTest, ColorAndMatToggleSetsMarginsOnlyWhenAsked) {
    GameObject* go = MakeRect("Label", MakeCanvas());
    auto* text = go->AddComponent<engine::text::TextMeshUI>();
    text->set_margin({1, 2, 3, 4});
    auto* toggle = go->AddComponent<GLXColorAndMatToggle>();
    toggle->onMargin = {5, 0, 5, 0};
    toggle->OnValueChange(true);
    EXPECT_EQ(text->margin(), Vector4(1, 2, 3, 4)) << "setMargin off leaves the margins";
    toggle->setMargin = true;
    toggle->OnValueChange(true);
    EXPECT_EQ(text->margin(), Vector4(5, 0, 5, 0));
    toggle->OnValueChange(false);
    EXPECT_EQ(text->margin(), Vector4(0, 0, 0, 0));
}

// Covers the three kinds of entry the list can hold, live, destroyed and null, and then the way a
// re-enabled toggle puts its stored state back on the renderers.
TEST_F(TogglesTest, RendererToggleSkipsDestroyedEntriesAndAppliesOnEnable) {
    GameObject* go = GameObject::Create("Fx");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetParent(go->transform(), false);
    b->transform()->SetParent(go->transform(), false);
    auto* ra = a->AddComponent<engine::render::MeshRenderer>();
    auto* rb = b->AddComponent<engine::render::MeshRenderer>();
    auto* toggle = go->AddComponent<RendererVisibleToggle>();
    // Turning Auto on collects the renderers found below the toggle's object, which is why the
    // list has two entries that the test did not add.
    toggle->set_Auto(true);
    ASSERT_EQ(toggle->m_Renderers.size(), 2u);
    toggle->m_Renderers.emplace_back(nullptr);
    // Destroys the second renderer while the list still refers to it. From here `rb` must not be
    // dereferenced; only `ra` is checked.
    Object::DestroyImmediate(b);
    toggle->set_isOn(false);
    EXPECT_FALSE(ra->enabled());
    toggle->set_isOn(true);
    EXPECT_TRUE(ra->enabled());
    (void)rb;
    toggle->set_enabled(false);
    // Switched off behind the toggle's back. The stored state is still on, so enabling the toggle
    // has to turn the renderer on again without a call to set_isOn.
    ra->set_enabled(false);
    toggle->set_enabled(true);  // enabling applies the stored state
    EXPECT_TRUE(ra->enabled());
}

}  // namespace
}  // namespace widgets_test

namespace widgets_test {
namespace {

// Font and material have to change as a pair: the text takes its glyphs from the font, while the
// renderer draws them with that font's material.
TEST_F(TogglesTest, FontToggleSwitchesTheTextsFontAndTheRenderersMaterial) {
    GameObject* go = GameObject::Create("Label3D");
    auto* renderer = go->AddComponent<engine::render::MeshRenderer>();
    auto* text = go->AddComponent<engine::text::Text3D>();
    auto* on = Object::Create<engine::text::Font>("On", false, 20);
    auto* off = Object::Create<engine::text::Font>("Off", false, 20);
    // With the object inactive, adding the toggle does not enable it before both fonts are
    // assigned.
    go->SetActive(false);
    auto* toggle = go->AddComponent<TextMeshFontToggle>();
    toggle->onFont = on;
    toggle->offFont = off;
    go->SetActive(true);  // enabling applies the stored off state
    EXPECT_EQ(text->font(), off);
    EXPECT_EQ(renderer->sharedMaterial(), off->material());
    toggle->set_isOn(true);
    EXPECT_EQ(text->font(), on);
    EXPECT_EQ(renderer->sharedMaterial(), on->material());
    // The test never assigns the text or the renderer, so the toggle has found both on its own
    // object.
    EXPECT_EQ(toggle->textMesh(), text);
    EXPECT_EQ(toggle->meshRenderer(), renderer);
    // The label goes first, because its text and renderer still refer to the font and material
    // destroyed after it.
    Object::DestroyImmediate(go);
    Object::DestroyImmediate(on);
    Object::DestroyImmediate(off);
}

}  // namespace
}  // namespace widgets_test

namespace widgets_test {
namespace {

// Checks references in three directions. `$ref` 7 points forward to a component in a later child,
// so it can be resolved only once that child has been read; 1 points back to the root's own
// rectangle; 99 has no match.
TEST_F(TogglesTest, TemplateReadersFillTheFields) {
    GameObject* root = Build(R"({"name": "Panel", "components": [{"$type": "engine.ui.RectTransform", "$id": 1},
        {"$type": "ContentSizeConstraint", "m_HorizontalFit": "AbsoluteSize", "m_HorizontalMin": 10, "m_HorizontalMax": 20},
        {"$type": "RendererVisibleToggle", "m_IsOn": true, "m_Renderers": [{"$ref": 7}, {"$ref": 99}]}],
      "children": [
        {"name": "Ref", "components": [{"$type": "engine.ui.RectTransform"},
          {"$type": "LayoutElementReference", "m_Target": {"$ref": 1}, "m_Padding": {"m_Left": 1, "m_Right": 2, "m_Top": 3, "m_Bottom": 4}},
          {"$type": "RadialCenterLayout", "AngleOffset": 30, "Center": {"x": 1, "y": 2, "z": 0}}]},
        {"name": "Mesh", "components": [{"$type": "engine.render.MeshRenderer", "$id": 7},
          {"$type": "engine.text.Text3D", "m_Text": "hi", "m_CharacterSize": 2}]}]})");
    ASSERT_TRUE(root);
    auto* k = root->GetComponent<ContentSizeConstraint>();
    // The template gives the mode as the enumerator's name, not as a number.
    EXPECT_EQ(k->horizontalFit(), ContentSizeConstraint::FitMode::AbsoluteSize);
    EXPECT_FLOAT_EQ(k->horizontalMax(), 20);
    auto* toggle = root->GetComponent<RendererVisibleToggle>();
    EXPECT_TRUE(toggle->isOn());
    // The unmatched reference keeps its slot, so the list has the same length and order as in the
    // template.
    ASSERT_EQ(toggle->m_Renderers.size(), 2u);
    EXPECT_TRUE(toggle->m_Renderers[0]);
    EXPECT_FALSE(toggle->m_Renderers[1]);  // names nothing: kept null and passed over
    GameObject* ref = root->transform()->GetChild(0)->gameObject();
    auto* r = ref->GetComponent<LayoutElementReference>();
    EXPECT_EQ(r->target(), Rect(root));
    // The order is left, right, top, bottom; four different values show up a swapped pair.
    EXPECT_EQ(r->padding(), RectOffset(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(ref->GetComponent<RadialCenterLayout>()->AngleOffset, 30);
    EXPECT_EQ(ref->GetComponent<RadialCenterLayout>()->Center, Vector3(1, 2, 0));
    auto* text = root->transform()->GetChild(1)->gameObject()->GetComponent<engine::text::Text3D>();
    EXPECT_EQ(text->text(), "hi");
    EXPECT_FLOAT_EQ(text->characterSize(), 2);
}

}  // namespace
}  // namespace widgets_test
