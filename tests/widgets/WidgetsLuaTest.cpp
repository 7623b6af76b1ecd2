// The widgets' script surfaces on a real Lua host: clip ends reach Event.dispatch, objects
// destroyed while Lua holds them are null, layers are checked, and the slider and toggle faces.
#include "engine/core/Messages.h"
#include "engine/render/Renderer.h"
#include "ui/UiTestSupport.h"
#include "engine/ui/Widgets.h"
#include "luabind/BindingTypes.h"
#include "luaui/events/LuaEventHandlers.h"
#include "widgets/WidgetTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/BaseRaycaster.h"
#include "widgets/misc/LinkHandler.h"
#include "widgets/misc/SmallWidgets.h"
#include "widgets/sprite/SpriteWidgets.h"
#include "widgets/toggles/Toggles.h"

namespace widgets_test {
namespace {

using namespace ui_testing;

// The tests call BootLua before they touch m_Lua. Most then put components into Lua globals and
// drive them with short chunks, so a check covers the binding as well as the component behind it.
class WidgetsLuaTest : public UiFixture {
protected:
    static void SetUpTestSuite() {
        // A static SetUpTestSuite hides the one of the base class instead of overriding it, so the
        // base setup has to be called by name. It runs first, and the widget types and Lua
        // bindings are added on top of it.
        UiFixture::SetUpTestSuite();
        CV::Widgets::RegisterWidgetTypes();
        CV::Widgets::RegisterWidgetLua();
        CV::UILuaEvents::RegisterUILuaEventLua();
        CV::Lua::RegisterBindingLua();
    }
    // Reads the first value the chunk returns, so the chunk has to start with return; a bare
    // expression would not even compile as Lua.
    bool LuaBool(const char* chunk) { return m_Lua->DoString(chunk, "probe", engine::lua::Table()).at(0).As<bool>(); }
};

TEST_F(WidgetsLuaTest, ClipEndReachesTheScriptsAsAMessage) {
    BootLua();
    GameObject* go = GameObject::Create("Hero");
    go->AddComponent<AnimEventFunc>();
    EXPECT_TRUE(engine::SendMessage(*go, "OnAnimComplete"));
    // Messages() hands over what the scripts recorded since the last call. The link test below
    // relies on this when it expects an empty list after a click that sends nothing.
    EXPECT_EQ(Messages(), Strings{"ON_ANIM_CLIP_PLAY_COMPLETED"});
}

TEST_F(WidgetsLuaTest, GameObjectUtilityFromLua) {
    BootLua();
    GameObject* go = GameObject::Create("Fx");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(go->transform(), false);
    m_Lua->global().Set("fx", go);
    m_Lua->global().Set("child", child);
    EXPECT_TRUE(LuaBool("return GameObjectUtility.IsNull(nil)"));
    EXPECT_FALSE(LuaBool("return GameObjectUtility.IsNull(child)"));
    // The first call passes true and reaches the child as well as fx. The second asks for layer
    // 40, which must be logged and refused, so the child is still expected on layer 8.
    m_Lua->DoString("GameObjectUtility.SetGameObjectLayer(fx, 8, true) GameObjectUtility.SetGameObjectLayer(fx, 40, true)", "probe",
                    engine::lua::Table());
    EXPECT_EQ(child->layer(), 8);
    EXPECT_TRUE(m_Player.log().Contains("outside 0..31"));
    engine::Object::Destroy(child);
    // Destroy takes effect by the end of the step, not at the call. The Lua global still holds the
    // child afterwards, and IsNull has to see through that stale reference.
    Step();
    EXPECT_TRUE(LuaBool("return GameObjectUtility.IsNull(child)"));
}

TEST_F(WidgetsLuaTest, SliderAndRendererToggleFaces) {
    // Bar carries the slider and the toggle, while the sprite both of them act on sits on the
    // child. That lets the slider move the fill without moving itself.
    BootLua();
    GameObject* bar = GameObject::Create("Bar");
    GameObject* fillGo = GameObject::Create("Fill");
    fillGo->transform()->SetParent(bar->transform(), false);
    auto* fill = fillGo->AddComponent<engine::render::SpriteRenderer>();
    fill->set_drawMode(engine::render::SpriteDrawMode::Sliced);
    auto* slider = bar->AddComponent<UIExtension::SpriteSlider>();
    auto* toggle = bar->AddComponent<RendererVisibleToggle>();
    m_Lua->global().Set("slider", slider);
    m_Lua->global().Set("toggle", toggle);
    m_Lua->global().Set("fill", fill);
    m_Lua->DoString(R"(
        slider.Fill = fill
        slider.Size = 2
        slider.Value = 0.25
        toggle.m_Renderers = { fill }
        toggle.isOn = false
    )", "probe", engine::lua::Table());
    // The width is Size times Value, 2 * 0.25 = 0.5.
    EXPECT_FLOAT_EQ(fill->size().x, 0.5f);
    // The fill's centre moves to -(2 - 0.5) / 2 = -0.75. With a width of 0.5 its left end stays at
    // -1, the left end of a full bar, so the bar grows to the right.
    EXPECT_FLOAT_EQ(fillGo->transform()->localPosition().x, -0.75f);
    EXPECT_FALSE(fill->enabled());
    // Calls the two methods directly instead of assigning the properties. The new width is 2 * 0.5
    // = 1, and the renderer switched off by isOn = false comes back.
    m_Lua->DoString("toggle:OnValueChanged(true) slider:SetValue(0.5, false)", "probe", engine::lua::Table());
    EXPECT_TRUE(fill->enabled());
    EXPECT_FLOAT_EQ(fill->size().x, 1.0f);
}

}  // namespace
}  // namespace widgets_test

namespace widgets_test {
namespace {

TEST_F(WidgetsLuaTest, AlphaAndFontToggleFaces) {
    BootLua();
    GameObject* go = GameObject::Create("Group");
    auto* s = go->AddComponent<engine::render::SpriteRenderer>();
    auto* alpha = go->AddComponent<SetChildrenAlphaValue>();
    auto* toggle = go->AddComponent<TextMeshFontToggle>();
    m_Lua->global().Set("alpha", alpha);
    m_Lua->global().Set("sprite", s);
    m_Lua->global().Set("toggle", toggle);
    m_Lua->DoString("alpha.spriteRenderers = { sprite } alpha.alpha = 0.25 toggle.isOn = true", "probe", engine::lua::Table());
    // The colour is read after a step, so the alpha has to have reached the sprite by then.
    Step();
    EXPECT_FLOAT_EQ(s->color().a, 0.25f);
    EXPECT_TRUE(toggle->isOn());
    // A list assigned from Lua must read back with its length, and a text reference that was not
    // set must read as nil rather than raise an error.
    EXPECT_TRUE(LuaBool("return #alpha.spriteRenderers == 1 and toggle.textMesh == nil"));
}

}  // namespace
}  // namespace widgets_test

namespace widgets_test {
namespace {

TEST_F(WidgetsLuaTest, EscapeRaisesTheButtonRelayThenItsOwnClick) {
    BootLua();
    GameObject* go = GameObject::Create<engine::ui::RectTransform>("Back");
    go->AddComponent<engine::ui::Button>();
    auto* relay = go->AddComponent<CV::UILuaEvents::LuaButtonEventHandler>();
    auto* escape = go->AddComponent<AndroidEscapeHandler>();
    escape->set_LuaButtonEventHandler(relay);
    m_Lua->global().Set("escape", escape);
    m_Lua->global().Set("relay", relay);
    // Both listeners append to one Lua table, so the table shows the order of the two events and
    // not just that both were raised. The relay has to come first.
    m_Lua->DoString(R"(
        order = {}
        relay.OnClick:AddListener(function() order[#order + 1] = "relay" end, {})
        escape.OnClick:AddListener(function() order[#order + 1] = "own" end, {})
        escape:OnEscape()
    )", "probe", engine::lua::Table());
    EXPECT_TRUE(LuaBool("return #order == 2 and order[1] == 'relay' and order[2] == 'own'"));
}

}  // namespace
}  // namespace widgets_test

namespace widgets_test {
namespace {

// Records each message with its link id and whether the text is the label's.
const char* kLinkRecorder = R"(
seen = {}
LoopManager = { update = function() end }
Event = { dispatch = function(name, id, text)
    seen[#seen + 1] = name .. ":" .. tostring(id) .. ":" .. (text == labelText and "Label" or "another")
end }
)";

TEST_F(WidgetsLuaTest, LinkClicksReachTheScriptsAndOtherClicksTheButtonBelow) {
    // The recorder replaces the default boot script. It compares the text argument with the global
    // labelText at the time of the call, so that global has to be set before the first click.
    BootLua(kLinkRecorder);
    GameObject* systemGo = GameObject::Create("EventSystem");
    auto* events = systemGo->AddComponent<engine::ui::EventSystem>();
    GameObject* canvas = GameObject::Create<engine::ui::RectTransform>("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    // The click helper below skips the raycast, but passing a click on to the button needs a
    // raycaster on the canvas and an image that can be hit.
    canvas->AddComponent<engine::ui::GraphicRaycaster>();
    GameObject* button = GameObject::Create<engine::ui::RectTransform>("Button");
    button->transform()->SetParent(canvas->transform(), false);
    dynamic_cast<engine::ui::RectTransform*>(button->transform())->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}, {0.5f, 0.5f});
    button->AddComponent<engine::ui::Image>();
    int clicks = 0;
    button->AddComponent<engine::ui::Button>()->onClick().Add([&] { ++clicks; });
    GameObject* label = GameObject::Create<engine::ui::RectTransform>("Label");
    label->transform()->SetParent(button->transform(), false);
    // Anchors from 0 to 1 with no extra size stretch the label over the whole button, so each
    // point on the text also lies on the button.
    dynamic_cast<engine::ui::RectTransform*>(label->transform())->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    auto* text = label->AddComponent<engine::text::TextMeshUI>();
    text->set_fontSize(10);
    text->set_text("<link=\"shop\">abc</link> def");
    auto* handler = label->AddComponent<GLX_LinkHandler>();
    m_Lua->global().Set("labelText", text);
    // The text has to be laid out before its character positions are read.
    Step();

    // Screen points of the middle of character i (the canvas fills the screen).
    const engine::Vector2 centre(540, 960);
    const auto& chars = text->layoutInfo().characters();
    // Takes half the width to the right of the character's cursor position and 2 units below it,
    // so the point falls inside the glyph and not on its edge.
    auto at = [&](std::size_t i) { return centre + engine::Vector2(chars[i].cursorPos.x + chars[i].charWidth / 2, chars[i].cursorPos.y - 2); };
    // Hands the click straight to the label, so the button can count one only if the link handler
    // passes it on.
    auto click = [&](engine::Vector2 where) {
        engine::ui::PointerEventData data(events);
        data.position = where;
        engine::ui::ExecuteEvents::Execute<engine::ui::IPointerClickHandler>(label, data);
    };

    // Tags take no index: the characters are "abc def", so 1 is the "b" inside the link and 5 is
    // the "e" beside it.
    click(at(1));
    EXPECT_EQ(Messages(), Strings{"ON_GLX_LINK_CLICK:shop:Label"});
    EXPECT_EQ(clicks, 0) << "a link click goes no further";
    click(at(5));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(clicks, 0) << "propagation is off by default";

    m_Lua->global().Set("handler", handler);
    m_Lua->DoString("handler.Propagation = true handler.MessageEvent = 'OPEN_TIP'", "probe", engine::lua::Table());
    EXPECT_TRUE(LuaBool("return handler.Propagation and handler.MessageEvent == 'OPEN_TIP'"));
    click(at(5));
    EXPECT_EQ(clicks, 1) << "beside the links the click reaches the button under the text";
    // With propagation now on, a click on the link still stops at the label, so the button's count
    // stays at 1.
    click(at(0));
    EXPECT_EQ(Messages(), Strings{"OPEN_TIP:shop:Label"});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace widgets_test
