// The small widgets and the sprite-renderer widgets stepped frame by frame: the background
// loop, the press and release scales, grey states, layers, the slider and sizer numbers and
// the press effect.
#include "engine/input/Input.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/UITestSupport.h"
#include "engine/text/Text3D.h"
#include "widgets/misc/SmallWidgets.h"
#include "widgets/sprite/SpriteWidgets.h"

namespace widgets_test {
namespace {

using namespace ui_test;
using engine::render::SpriteRenderer;

// Input is static state shared by the tests, so it is reset on the way in and on the way out. A
// mouse button or touch left down by one test would otherwise still be held when the next one
// starts.
class SmallWidgetsTest : public UIFixture {
protected:
    SmallWidgetsTest() { engine::Input::Reset(); }
    ~SmallWidgetsTest() override { engine::Input::Reset(); }
    // Makes an object with a sprite renderer, under `parent` when one is given. The renderer is
    // Sliced because the slider and sizer tests write and measure its size() rather than the
    // transform's scale.
    SpriteRenderer* Sprite(const char* name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->set_drawMode(engine::render::SpriteDrawMode::Sliced);
        return r;
    }
};

// Wrapping keeps the overshoot instead of snapping to the bottom. From 998 a move of 5 gives 1003,
// which is 3 above topPosY, so the image lands 3 above bottomPosY, at -997. The step after that is
// a plain move of 5, to -992.
TEST_F(SmallWidgetsTest, BackgroundLoopWrapsAboveTheTopOnlyAfterSetSpeed) {
    GameObject* canvas = MakeCanvas();
    GameObject* bg = MakeRect("Bg", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {3, 998});
    auto* loop = canvas->AddComponent<BackGroundLoop>();
    // The null entry has to be passed over on every step without stopping the loop.
    loop->bgList = {Rect(bg), nullptr};
    loop->topPosY = 1000;
    loop->bottomPosY = -1000;
    Step();
    EXPECT_EQ(Rect(bg)->anchoredPosition(), Vector2(3, 998));  // nothing moves before SetSpeed
    // SetSpeed takes units per second and offsetY is the move per fixed step. Dividing by
    // fixedDeltaTime therefore gives an offset of 5 whatever the step length is.
    loop->SetSpeed(5 / engine::Time::fixedDeltaTime());
    EXPECT_NEAR(loop->offsetY, 5, 1e-4);
    Step();
    EXPECT_NEAR(Rect(bg)->anchoredPosition().y, -997, 1e-3);
    EXPECT_FLOAT_EQ(Rect(bg)->anchoredPosition().x, 3);
    Step();
    EXPECT_NEAR(Rect(bg)->anchoredPosition().y, -992, 1e-3);
}

// The handlers are called directly, and the curves then advance with frame time. The press gets 3
// frames of 1/60 s, which is 0.05 s, before OnPointerUp swaps in the release curve. The very next
// frame must already follow that curve.
TEST_F(SmallWidgetsTest, ButtonPressThenReleaseSwitchesCurvesAtOnce) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("Btn", canvas);
    auto* anim = go->AddComponent<BtnAnimation>();
    ASSERT_EQ(anim->AnimPress().keys().size(), 3u);
    EXPECT_FLOAT_EQ(anim->AnimPress().keys()[2].value, 0.91f);
    EXPECT_FLOAT_EQ(anim->AnimRelease().keys()[1].time, 0.05f);
    PointerEventData data(nullptr);
    anim->OnPointerDown(data);
    Step();  // 1/60 s into the press
    EXPECT_LT(go->transform()->localScale().x, 1.0f);
    Step(2);  // 0.05 s
    anim->OnPointerUp(data);
    Step();
    EXPECT_NEAR(go->transform()->localScale().x, 0.91f, 0.01f);  // the release starts from 0.91
    // Depth stays at 1 while x is near 0.91, so the animated scale is not applied to all three
    // axes.
    EXPECT_FLOAT_EQ(go->transform()->localScale().z, 1);
    Step(10);  // past the last key: the curve has stopped at 1
    // A null current curve means that nothing is playing; a finished curve is dropped rather than
    // evaluated on every later frame.
    EXPECT_EQ(anim->curStateAnimation(), nullptr);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4);
}

TEST_F(SmallWidgetsTest, GreyStateSkipsMissingEntries) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("Btn", canvas);
    auto* image = go->AddComponent<Image>();
    GameObject* label = MakeRect("Label", go);
    auto* text = label->AddComponent<engine::text::TextMeshUI>();
    auto* tex = Object::Create<engine::render::Texture2D>(8, 8);
    // Both sprites are cut from one texture with different rectangles. They are separate objects,
    // so comparing pointers shows which one the image holds.
    auto* normal = engine::render::Sprite::Create(tex, engine::Rect(0, 0, 8, 8));
    auto* grey = engine::render::Sprite::Create(tex, engine::Rect(0, 0, 4, 4));
    auto* modify = go->AddComponent<BtnGreyModify>();
    modify->greyColor = Color(0.5f, 0.5f, 0.5f, 1);
    modify->texts = {text, nullptr};
    // Each list ends in an entry with nothing in it: a null text and a GreyInfo without image or
    // sprites. Both switches below have to get past them.
    modify->images = {GreyInfo{image, normal, grey}, GreyInfo{}};
    modify->set_isGrey(true);
    EXPECT_EQ(image->sprite(), grey);
    EXPECT_EQ(text->color(), Color(0.5f, 0.5f, 0.5f, 1));
    modify->set_isGrey(false);
    EXPECT_EQ(image->sprite(), normal);
    EXPECT_EQ(text->color(), Color::white);
    // The test created these objects itself and frees them itself, the sprites before the texture
    // they are cut from.
    for (Object* o : {static_cast<Object*>(normal), static_cast<Object*>(grey), static_cast<Object*>(tex)}) Object::DestroyImmediate(o);
}

TEST_F(SmallWidgetsTest, GameObjectUtilityLayersAndNullChecks) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform(), false);
    child->SetActive(false);
    GameObjectUtility::SetGameObjectLayer(root, 5, false);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(child->layer(), 0);
    GameObjectUtility::SetGameObjectLayer(root, 9, true);
    EXPECT_EQ(child->layer(), 9);  // inactive ones too
    // The values just outside each end of the range. A refused call leaves the layer at 9 from the
    // call before.
    for (int bad : {-1, 32}) {
        GameObjectUtility::SetGameObjectLayer(root, bad, true);
        EXPECT_EQ(root->layer(), 9) << bad;
    }
    // Two bad calls give two log lines although each is recursive over two objects, so the range
    // is checked once per call and not once per object.
    EXPECT_EQ(m_Player.log().Count("outside 0..31"), 2u);

    engine::ObjRef<Object> held(child);
    EXPECT_FALSE(GameObjectUtility::IsNull(held));
    // Destroy takes effect later in the frame, hence the Step before the check. The handle still
    // refers to the destroyed object, and IsNull must report that as null too.
    Object::Destroy(child);
    Step();
    EXPECT_TRUE(GameObjectUtility::IsNull(held));
    EXPECT_TRUE(GameObjectUtility::IsNull(nullptr));
}

TEST_F(SmallWidgetsTest, LayerSetterAppliesOnEnableAndStoresTheRenderersId) {
    GameObject* go = GameObject::Create("Mesh");
    auto* renderer = go->AddComponent<engine::render::MeshRenderer>();
    // The object is switched off first so that adding the setter does not enable it yet. The order
    // 7 is then in place when SetActive(true) runs the enable step, which is what copies it to the
    // renderer.
    go->SetActive(false);
    auto* setter = go->AddComponent<MeshRendererLayerSetter>();
    setter->m_SortingOrder = 7;
    go->SetActive(true);
    EXPECT_EQ(renderer->sortingOrder(), 7);
    setter->set_sortingLayerID(12345);  // no such layer: the renderer falls back to default
    // The setter keeps the id read back from the renderer, not the 12345 it was given, so the two
    // cannot disagree.
    EXPECT_EQ(setter->m_SortingLayerID, renderer->sortingLayerID());
}

// The fill starts at the low end of a bar centred on the offset. Its length is value * size and
// its centre is offset - size / 2 + length / 2. For size 2 and value 0.25 that is length 0.5 and
// centre -1 + 0.25 = -0.75; for the vertical case it is 2 - 2 + 1 = 1.
TEST_F(SmallWidgetsTest, SliderFillFollowsValueAndSize) {
    struct Case {
        bool vertical;
        float size, value;
        Vector2 offset;
        float length, centre;
    };
    const Case cases[] = {
        {false, 2, 0.25f, {0, 0}, 0.5f, -0.75f},
        {false, 2, 1.5f, {0, 0}, 3.0f, 0.5f},  // not clamped
        {true, 4, 0.5f, {1, 2}, 2.0f, 1.0f},
        {false, 1, 0, {0.5f, 0}, 0, 0.0f},
    };
    for (const Case& c : cases) {
        GameObject* bar = GameObject::Create("Bar");
        SpriteRenderer* fill = Sprite("Fill", bar);
        // 9 is a marker: the slider may change the size along its own axis only, so the other axis
        // must still read 9 afterwards.
        fill->set_size({9, 9});
        auto* slider = bar->AddComponent<UIExtension::SpriteSlider>();
        slider->m_Vertical = c.vertical;
        slider->m_Offset = c.offset;
        slider->set_Size(c.size);
        slider->set_Fill(fill);
        slider->set_Value(c.value);
        const Vector3 p = fill->transform()->localPosition();
        if (c.vertical) {
            EXPECT_FLOAT_EQ(fill->size().y, c.length);
            EXPECT_FLOAT_EQ(fill->size().x, 9);
            EXPECT_FLOAT_EQ(p.y, c.centre) << "vertical";
            EXPECT_FLOAT_EQ(p.x, c.offset.x);
        } else {
            EXPECT_FLOAT_EQ(fill->size().x, c.length) << c.value;
            EXPECT_FLOAT_EQ(fill->size().y, 9);
            EXPECT_FLOAT_EQ(p.x, c.centre) << c.value;
        }
        Object::DestroyImmediate(bar);
    }
}

TEST_F(SmallWidgetsTest, SliderSetValueRefreshesOnlyWhenChangedOrForced) {
    GameObject* bar = GameObject::Create("Bar");
    SpriteRenderer* fill = Sprite("Fill", bar);
    auto* slider = bar->AddComponent<UIExtension::SpriteSlider>();
    slider->set_Fill(fill);
    slider->set_Size(2);
    slider->SetValue(0.25f, false);
    // 7 x 7 is a size the slider would not produce here. If it survives, the second SetValue did
    // nothing; when forced, the same value gives 0.25 * 2 = 0.5 again.
    fill->set_size({7, 7});  // someone else resizes the fill
    slider->SetValue(0.25f, false);
    EXPECT_FLOAT_EQ(fill->size().x, 7);
    slider->SetValue(0.25f, true);
    EXPECT_FLOAT_EQ(fill->size().x, 0.5f);
}

// Icon, gap and text are laid out as one block centred on the root, with the padding added on both
// sides. The text width counts only up to maxTextWidth, while the height follows the text's
// preferred height.
TEST_F(SmallWidgetsTest, BackgroundSizesAroundItsTextAndIcon) {
    GameObject* root = GameObject::Create("Tip");
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetParent(root->transform(), false);
    auto* text = label->AddComponent<engine::text::TextMesh>();
    SpriteRenderer* bg = Sprite("Bg", root);
    SpriteRenderer* icon = Sprite("Icon", root);
    GameObject* other = GameObject::Create("Other");
    auto* otherText = other->AddComponent<engine::text::TextMesh>();
    auto* sizer = root->AddComponent<SpriteRendererAutoWidthByText>();
    // Kept off while the fields are filled in, so that enabling finds the text, renderers and
    // paddings complete.
    sizer->set_enabled(false);
    sizer->text = text;
    sizer->spriteRenderer = bg;
    sizer->paddingWidth = 10;
    sizer->paddingHidth = 4;
    sizer->iconRenderer = icon;
    sizer->iconWidth = 20;
    sizer->iconInterval = 5;
    sizer->set_enabled(true);
    text->set_text("A fairly long line of text");
    Step();
    const float pw = text->preferredWidth(), ph = text->preferredHeight();
    // The cap set below is pw - 20, which must stay positive for the width checks to mean
    // anything.
    ASSERT_GT(pw, 20);
    sizer->maxTextWidth = pw - 20;
    sizer->textLayoutCallBack(text);
    const float w = pw - 20;
    // Capped text, twice the padding of 10, then icon 20 plus gap 5.
    EXPECT_FLOAT_EQ(bg->size().x, w + 20 + 25);
    EXPECT_FLOAT_EQ(bg->size().y, ph + 8);
    // The icon and its gap take 25 on the left, so the text's centre moves right by half of that.
    // The icon's centre is then half the text width plus half the gap to the left of the root.
    EXPECT_FLOAT_EQ(label->transform()->localPosition().x, 12.5f);
    EXPECT_FLOAT_EQ(icon->transform()->localPosition().x, -(w + 5) / 2);

    bg->set_size({1, 1});
    otherText->set_text("another");
    Step();
    EXPECT_EQ(bg->size(), Vector2(1, 1));  // another text's change leaves it alone
    sizer->set_enabled(false);
    text->set_text("changed while off");
    Step();
    EXPECT_EQ(bg->size(), Vector2(1, 1));
}

// A press shows the effect at the pointer and sets a hide time of EffectDuration later; each new
// single press moves both. Positions are checked in the parent's centred space, so screen (500,
// 400) becomes (100, 100).
TEST_F(SmallWidgetsTest, PressEffectFollowsSinglePressesAndHidesLater) {
    GameObject* canvas = MakeCanvas();
    GameObject* area = MakeRect("Area", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* fx = MakeRect("Fx", area);
    fx->SetActive(false);
    auto* effect = canvas->AddComponent<UIExtension::PointerDownEffect>();
    effect->set_EffectRt(Rect(fx));
    effect->EffectDuration = 0.5f;

    engine::Input::SetMousePosition({500, 400});
    engine::Input::SetMouseButton(0, true);
    Step();
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_NEAR(fx->transform()->localPosition().x, 100, 1e-3);  // 800x600 screen: centre at (400, 300)
    EXPECT_NEAR(fx->transform()->localPosition().y, 100, 1e-3);
    const float firstHide = effect->hideTime();
    engine::Input::SetMouseButton(0, false);
    Step(10);
    // A second press before the hide moves it and pushes the hide time out.
    engine::Input::SetMousePosition({300, 300});
    engine::Input::SetMouseButton(0, true);
    Step();
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_NEAR(fx->transform()->localPosition().x, -100, 1e-3);
    // The second press comes 10 + 1 frames after the first, about 0.18 s and so within the 0.5 s
    // duration. The hide time moves by exactly that gap.
    EXPECT_NEAR(effect->hideTime(), firstHide + 11.0f / 60, 1e-4);
    engine::Input::SetMouseButton(0, false);
    // 40 frames are about 0.67 s, enough to pass the hide time. Afterwards -1 means that no hide
    // is pending.
    Step(40);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FLOAT_EQ(effect->hideTime(), -1);

    // Two fingers show nothing.
    engine::Input::BeginTouch(1, {100, 100});
    engine::Input::BeginTouch(2, {200, 100});
    // The mouse button is pressed as well, so it is the touch count that keeps the effect hidden.
    engine::Input::SetMouseButton(0, true);
    Step();
    EXPECT_FALSE(fx->activeSelf());
}

}  // namespace
}  // namespace widgets_test

namespace widgets_test {
namespace {

// The step compares alpha with the value it last applied and writes to the listed objects only
// when they differ. The two texts are not children of the group, so the lists decide what is
// reached, not the hierarchy.
TEST_F(SmallWidgetsTest, AlphaStepAppliesOnlyOnChangeAndSkipsGoneEntries) {
    GameObject* root = GameObject::Create("Group");
    SpriteRenderer* s = Sprite("S", root);
    s->set_color(Color(1, 0, 0, 1));
    GameObject* t3 = GameObject::Create("T3");
    auto* text3d = t3->AddComponent<engine::text::Text3D>();
    GameObject* tm = GameObject::Create("TM");
    auto* world = tm->AddComponent<engine::text::TextMesh>();
    SpriteRenderer* gone = Sprite("Gone", root);
    auto* alpha = root->AddComponent<SetChildrenAlphaValue>();
    alpha->spriteRenderers = {s, gone, nullptr};
    alpha->textMeshs = {text3d};
    alpha->glyxMeshs = {world};
    // The list now holds a live renderer, a destroyed one and a null, and the change to 0.5 below
    // has to pass over the last two.
    Object::DestroyImmediate(gone->gameObject());
    Step();
    EXPECT_FLOAT_EQ(s->color().a, 1);  // alpha 0 at start equals the last applied: nothing
    alpha->alpha = 0.5f;
    Step();
    EXPECT_EQ(s->color(), Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(text3d->color().a, 0.5f);
    EXPECT_FLOAT_EQ(world->color().a, 0.5f);
    s->set_color(Color(1, 0, 0, 1));
    Step();
    EXPECT_FLOAT_EQ(s->color().a, 1);  // unchanged alpha: not applied again
}

}  // namespace
}  // namespace widgets_test
