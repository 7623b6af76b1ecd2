// The widget-to-Lua adapters: subscriptions while enabled, the values Lua receives, and no
// order of enabling, disabling, destroying or swapping sources reaching a dead component.
#include <functional>

#include "engine/content/GameObjectTemplate.h"
#include "engine/core/Object.h"
#include "luaevents/LuaEventsTestSupport.h"
#include "luaui/events/LuaEventHandlers.h"
#include "startup/loaders/LoaderTypes.h"
#include "ui/UiTypes.h"

namespace luaevents_testing {
namespace {

using namespace CV::UILuaEvents;

// One row of the table that the two looping tests walk. The callbacks take the GameObject, not the
// adapter, so a row can still find its source and fire it after the adapter has been destroyed.
struct AdapterCase {
    const char* name;
    // The adapter comes back as its Behaviour base, which is enough to enable, disable and destroy
    // it without knowing its type. The pointer is borrowed, since the component belongs to the
    // GameObject.
    std::function<engine::Behaviour*(GameObject*)> add;
    const char* property;                      // the event the Lua listener joins
    std::function<void(GameObject*)> fire;     // raises the source's event once
    const char* expected;                      // what the listener logs
};

// The adapter, after any `Extra` parts its source's value needs.
template <typename A, typename... Extra>
std::function<engine::Behaviour*(GameObject*)> Add() {
    // The fold expression adds the extra parts from left to right before the adapter, so they are
    // on the object by the time the adapter is added. With no extras it expands to nothing.
    return [](GameObject* go) -> engine::Behaviour* {
        (go->AddComponent<Extra>(), ...);
        return go->AddComponent<A>();
    };
}

class LuaEventHandlersTest : public LuaEventsFixture {
protected:
    // Registration is done in the constructor, so the types and their Lua bindings are in place
    // before a test body calls Boot.
    LuaEventHandlersTest() {
        CV::UISystem::RegisterUiTypes();
        CV::UISystem::RegisterUiLua();
        Corvane::Addressable::RegisterLoaderTypes();
        Corvane::Addressable::RegisterLoadersLua();
        RegisterUILuaEventTypes();
        RegisterUILuaEventLua();
    }
    // Joins one Lua listener to the named event and keeps the adapter in the Lua global h, which
    // the tests use afterwards. A second call replaces h. The listener drops its first argument,
    // the table passed to AddListener, and logs the rest after "got". The pattern cuts
    // "engine.GameObject: " plus whatever follows down to "engine.GameObject", while text without
    // such a prefix, such as "true" or "(0.25, 0.75)", is logged whole. Needs a booted Lua system.
    void Listen(engine::Behaviour* adapter, const std::string& property) {
        m_System->luaEnv()->Global().Set("h", adapter);
        // Scene objects log their type's name.
        Run("h." + property + ":AddListener(function(t, ...) local out = {} for i = 1, select('#', ...) do local s = tostring((select(i, ...))) "
            "out[i] = s:match('^([%w%.]+): ') or s end log('got', table.unpack(out, 1, select('#', ...))) end, {})");
    }
};

// Builds the rows afresh for each caller. Some rows invoke the source's event directly. The
// dropdown, slider and toggle rows go through the value setter instead, and so first put the
// source into a different state without notifying. A new adapter should get a row here, which
// covers it in both looping tests.
std::vector<AdapterCase> Cases() {
    using namespace engine::ui;
    return {
        {"button", Add<LuaButtonEventHandler>(), "OnClick", [](GameObject* go) { go->GetComponent<Button>()->onClick().Invoke(); }, "got"},
        {"panel mask", Add<LuaPanelMaskEventHandler>(), "OnClick",
         [](GameObject* go) { go->GetComponent<CV::UISystem::UIPanel>()->OnMaskClick().Invoke(); }, "got"},
        {"view", Add<LuaVisibleChangedEventHandler>(), "VisibleChanged",
         [](GameObject* go) { go->GetComponent<CV::UISystem::UIView>()->OnVisibleChanged().Invoke(true); }, "got true"},
        {"aspect fitter", Add<LuaAspectStateEventHandler>(), "StateChangeEvent",
         [](GameObject* go) { go->GetComponent<CV::UISystem::AspectFullFitter>()->StateChangeEvent().Invoke(false); }, "got false"},
        {"asset instantiator", Add<LuaAssetInstantiatorEventHandler>(), "OnCompleteEvent",
         [](GameObject* go) { go->GetComponent<CV::AssetInstantiator>()->CompleteCallbck().Invoke(go); }, "got engine.GameObject"},
        {"image loader", Add<LuaImageLoaderEventHandler, Image>(), "OnCompleteEvent",
         [](GameObject* go) { go->GetComponent<CV::ImageLoaderWithCallback>()->ImageCompletedEvent().Invoke(go->GetComponent<Image>()); },
         "got engine.ui.Image"},
        {"sprite renderer loader", Add<LuaSpriteRendererLoaderEventHandler, engine::render::SpriteRenderer>(), "OnCompleteEvent",
         [](GameObject* go) {
             go->GetComponent<CV::SpriteRendererAtlasLoader>()->SpriteCompletedEvent().Invoke(
                 go->GetComponent<engine::render::SpriteRenderer>());
         },
         "got engine.render.SpriteRenderer"},
        {"dropdown set to its first option", Add<LuaDropdownEventHandler>(), "OnValueChanged",
         [](GameObject* go) {
             auto* d = go->GetComponent<Dropdown>();
             // The row fires several times on one object, so the options are added once. There
             // must be two of them for the value 1 below to be in range.
             if (d->options().empty()) d->AddOptions(std::vector<std::string>{"a", "b"});
             // Starting from 1 makes the move to 0 a real change on each firing. Index 0 is the
             // case of interest, because it must reach Lua as the number 0.
             d->SetValueWithoutNotify(1);
             d->set_value(0);
         },
         "got 0"},
        {"slider", Add<LuaSliderEventHandler>(), "OnValueChanged",
         [](GameObject* go) {
             auto* s = go->GetComponent<Slider>();
             // Going back to 0 silently makes 0.5 a change again on the second and third firing.
             // 0.5 has an exact binary form, so Lua prints it without rounding digits.
             s->SetValueWithoutNotify(0);
             s->set_value(0.5f);
         },
         "got 0.5"},
        {"scroll view", Add<LuaScrollRectEventHandler>(), "OnValueChanged",
         [](GameObject* go) { go->GetComponent<ScrollRect>()->onValueChanged().Invoke({0.25f, 0.75f}); }, "got (0.25, 0.75)"},
        {"toggle", Add<LuaToggleEventHandler>(), "OnValueChanged",
         [](GameObject* go) {
             auto* t = go->GetComponent<Toggle>();
             // The silent reset lets the same toggle be switched on again each time the row fires.
             t->SetIsOnWithoutNotify(false);
             t->set_isOn(true);
         },
         "got true"},
        {"toggle with index, created without settings", Add<LuaToggleEventHandlerWithIndex>(), "OnValueChanged",
         [](GameObject* go) {
             auto* t = go->GetComponent<Toggle>();
             // Same reset as in the plain toggle row. The adapter adds its index as a second
             // value, and the 1 in the expected text is the index it has when nothing has set one.
             t->SetIsOnWithoutNotify(false);
             t->set_isOn(true);
         },
         "got true 1"},
        {"input field text", Add<LuaInputFieldEventHandler>(), "OnValueChanged",
         [](GameObject* go) { go->GetComponent<InputField>()->onValueChanged().Invoke("ab"); }, "got ab"},
        {"text-mesh input field end of edit", Add<LuaGLXInputFieldEventHandler>(), "OnEndEdit",
         [](GameObject* go) { go->GetComponent<engine::text::TextMeshInputField>()->onEndEdit().Invoke("cd"); }, "got cd"},
    };
}

// Takes each row through one life: disabled, switched on and off twice, left enabled, then
// destroyed, with the source fired at the points where the outcome must differ.
TEST_F(LuaEventHandlersTest, EachAdapterForwardsItsSourceOnlyWhileEnabledAndOnce) {
    ASSERT_TRUE(Boot(""));
    for (const AdapterCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create<RectTransform>(c.name);
        // The row adds the adapter but not the source itself, and the fire callbacks look the
        // source up without a null check. Adding the adapter must therefore bring its source
        // along.
        engine::Behaviour* adapter = c.add(go);
        ASSERT_NE(adapter, nullptr);
        Listen(adapter, c.property);
        Run("h.enabled = false");
        // Cleared after the setup scripts have run, so the next check sees just what the firing
        // logs.
        ClearCalls();
        c.fire(go);
        EXPECT_EQ(Calls(), "") << "disabled: nothing";
        // Two full rounds before the final enable would expose a subscription that is added on
        // enable but not taken off on disable. The leftovers would add up, and one firing would
        // log "got" more than once.
        for (int i = 0; i < 2; ++i) {
            adapter->set_enabled(true);
            adapter->set_enabled(false);
        }
        adapter->set_enabled(true);
        c.fire(go);
        EXPECT_EQ(Calls(), c.expected) << "one subscription";

        // Destroyed, its source still firing: nothing reaches Lua.
        engine::Object::DestroyImmediate(adapter);
        // Removes the "got" logged by the previous firing, so the empty result below speaks for
        // the time after the destruction.
        ClearCalls();
        c.fire(go);
        EXPECT_EQ(Calls(), "");
        // The object goes before the next row starts, so no source from an earlier row stays
        // behind.
        engine::Object::DestroyImmediate(go);
    }
}

// The reverse order of the test above: the source goes first and the adapter outlives it. Nothing
// can be fired any more, so the point is that toggling the adapter gets through without touching
// the destroyed source.
TEST_F(LuaEventHandlersTest, ASourceDestroyedFirstLeavesNothingToRemove) {
    ASSERT_TRUE(Boot(""));
    for (const AdapterCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create<RectTransform>(c.name);
        engine::Behaviour* adapter = c.add(go);
        Listen(adapter, c.property);
        // The first component that is not the adapter is its source or a companion of it.
        std::vector<engine::Component*> others;
        // The components are gathered first and destroyed in a second loop, so the object's
        // component list does not change while it is being walked. The transform stays, as the
        // object still needs it.
        for (engine::Component* comp : go->GetComponents<engine::Component>())
            if (comp != adapter && comp != go->transform()) others.push_back(comp);
        // Back to front, so a component listed after one it depends on is destroyed before it.
        for (auto it = others.rbegin(); it != others.rend(); ++it) engine::Object::DestroyImmediate(*it);
        // Disabling has no living source to unsubscribe from, and enabling again has none to
        // subscribe to. Both must cope with that.
        adapter->set_enabled(false);
        adapter->set_enabled(true);
        EXPECT_EQ(Calls(), "");
        engine::Object::DestroyImmediate(go);
    }
}

// Here the click comes from scripted touches through the event system and not from a direct
// Invoke, so raycast, button and adapter are tested as one chain.
TEST_F(LuaEventHandlersTest, ARealClickReachesLuaOnlyWhenTheAdapterIsEnabled) {
    ASSERT_TRUE(Boot(""));
    MakeScreen();
    // With no parent given the box hangs under the canvas. It covers 100 to 200 on both axes, so
    // the touches at (150, 150) land in its centre.
    GameObject* go = Box("Ok", nullptr, {100, 100});
    auto* adapter = go->AddComponent<LuaButtonEventHandler>();
    Listen(adapter, "OnClick");
    adapter->set_enabled(false);
    // One frame passes before the first touch, so the new event system and box have been through
    // an update.
    m_Player.Step();
    ClearCalls();
    // Each inner list is one frame: the touch goes down in the first and up in the second at the
    // same point, which makes a click.
    Frames({{Begin(0, 150, 150)}, {End(0)}});
    EXPECT_EQ(Calls(), "");
    adapter->set_enabled(true);
    Frames({{Begin(0, 150, 150)}, {End(0)}});
    EXPECT_EQ(Calls(), "got");
}

// Covers an adapter destroyed in the middle of the Invoke that is about to call it. The handler
// may still be called, but it must no longer reach Lua.
TEST_F(LuaEventHandlersTest, ALateCallFromARunningInvokeReachesNothing) {
    ASSERT_TRUE(Boot(""));
    GameObject* go = GameObject::Create<RectTransform>("Ok");
    auto* button = go->AddComponent<engine::ui::Button>();
    // Added first, so it runs first and leaves the adapter's handler in the running copy.
    engine::ObjRef<LuaButtonEventHandler> adapter;
    // Captured by reference because the adapter does not exist yet. The variable is read when the
    // click is invoked, and by then it has been assigned.
    button->onClick().Add([&] { engine::Object::DestroyImmediate(adapter.Get()); });
    // A reference that can tell when its object has been destroyed. A raw pointer would still look
    // valid in the check after the Invoke.
    adapter = engine::ObjRef<LuaButtonEventHandler>(go->AddComponent<LuaButtonEventHandler>());
    Listen(adapter.Get(), "OnClick");
    ClearCalls();
    button->onClick().Invoke();
    EXPECT_FALSE(adapter);
    EXPECT_EQ(Calls(), "");
    // The one listener left is the lambda this test added.
    EXPECT_EQ(button->onClick().listenerCount(), 1u) << "the destroyed adapter took its handler along";
}

// Moves an enabled adapter from one scroll view to another through its Lua property, then checks
// both views after disabling and after destroying it.
TEST_F(LuaEventHandlersTest, ASwappedScrollViewTakesTheSubscriptionAlong) {
    ASSERT_TRUE(Boot(""));
    GameObject* a = GameObject::Create<RectTransform>("A");
    GameObject* b = GameObject::Create<RectTransform>("B");
    auto* adapter = a->AddComponent<LuaScrollRectEventHandler>();
    // The view that came along with the adapter, since nothing here adds one to A.
    auto* viewA = a->GetComponent<engine::ui::ScrollRect>();
    auto* viewB = b->AddComponent<engine::ui::ScrollRect>();
    Listen(adapter, "OnValueChanged");
    m_System->luaEnv()->Global().Set("viewB", viewB);
    // The assignment happens while the adapter is enabled, so it has to unsubscribe from the old
    // view and subscribe to the new one by itself.
    Run("h.ScrollRect = viewB");
    EXPECT_EQ(adapter->ScrollRect(), viewB);
    ClearCalls();
    viewA->onValueChanged().Invoke({0, 1});
    EXPECT_EQ(Calls(), "") << "the old view no longer reaches the adapter";
    viewB->onValueChanged().Invoke({0, 0.5f});
    EXPECT_EQ(Calls(), "got (0.00, 0.50)");
    adapter->set_enabled(false);
    EXPECT_EQ(viewB->onValueChanged().listenerCount(), 0u) << "disabling removes it from the new view";
    // Enabled again so that the adapter is subscribed when it is destroyed. If it stayed disabled,
    // the zero counts below would hold without the destruction doing anything.
    adapter->set_enabled(true);
    engine::Object::DestroyImmediate(adapter);
    EXPECT_EQ(viewA->onValueChanged().listenerCount(), 0u);
    EXPECT_EQ(viewB->onValueChanged().listenerCount(), 0u);
    ClearCalls();
    viewA->onValueChanged().Invoke({0, 1});
    viewB->onValueChanged().Invoke({0, 1});
    EXPECT_EQ(Calls(), "");
}

// Drives the event through the view's own Show and Hide, where the table row above raises it by
// hand.
TEST_F(LuaEventHandlersTest, AViewHiddenAndShownReportsFalseThenTrue) {
    ASSERT_TRUE(Boot(""));
    GameObject* go = GameObject::Create<RectTransform>("View");
    auto* adapter = go->AddComponent<LuaVisibleChangedEventHandler>();
    auto* view = adapter->View();
    ASSERT_NE(view, nullptr);
    // Brings the view into a known shown state before anyone listens, so the Hide that follows is
    // a change and this first Show is not logged.
    view->Show(true);
    Listen(adapter, "VisibleChanged");
    ClearCalls();
    view->Hide(true);
    view->Show(true);
    EXPECT_EQ(Calls(), "got false,got true");
}

// Creates the adapter from a script and changes its index after creation. The listener must then
// get the new index.
TEST_F(LuaEventHandlersTest, ToggleWithIndexIsMadeAndSetFromLua) {
    ASSERT_TRUE(Boot(""));
    GameObject* go = GameObject::Create<RectTransform>("T");
    m_System->luaEnv()->Global().Set("go", go);
    // h and hasToggle are left global on purpose: the C++ side reads them through Eval after this
    // chunk has ended.
    Run(R"(
        h = CV.UILuaEvents.LuaToggleEventHandlerWithIndex.New(go)
        h.Index = 7
        h.OnValueChanged:AddListener(function(t, on, index) log('got', on, index) end, {})
        hasToggle = h.Toggle ~= nil)");
    EXPECT_TRUE(Eval<bool>("hasToggle"));
    ClearCalls();
    // Flips whatever state the toggle starts in, so the test does not depend on the default. The
    // expected text is chosen from the state after the flip: a toggle that started off gives "got
    // true 7".
    go->GetComponent<engine::ui::Toggle>()->set_isOn(!go->GetComponent<engine::ui::Toggle>()->isOn());
    EXPECT_EQ(Calls(), Eval<bool>("h.Toggle.isOn") ? "got true 7" : "got false 7");
}

// Checks adapters read from stored settings, and then a clone made from the live object.
TEST_F(LuaEventHandlersTest, TemplatesSetTheIndexAndClonesOwnTheirEvents) {
    std::string error;
    // The input field adapter stores m_OnEndEdit but not its value event, which is the missing
    // field checked below. No toggle is listed either, so it has to come with its adapter.
    auto source = engine::content::GameObjectTemplate::Parse(R"({"name": "T", "components": [
        {"$type": "engine.ui.RectTransform"},
        {"$type": "CV.UILuaEvents.LuaToggleEventHandlerWithIndex", "m_index": 3, "m_OnValueChanged": {"m_PersistentCalls": []}},
        {"$type": "CV.UILuaEvents.LuaInputFieldEventHandler", "m_OnEndEdit": {"m_PersistentCalls": []}}]})",
                                                             "T", error);
    ASSERT_TRUE(source) << error;
    GameObject* made = engine::content::Instantiate(*source);
    auto* toggle = made->GetComponent<LuaToggleEventHandlerWithIndex>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->Index(), 3);
    EXPECT_NE(toggle->Toggle(), nullptr) << "the source came along as a companion";
    auto* field = made->GetComponent<LuaInputFieldEventHandler>();
    ASSERT_TRUE(field && field->OnValueChanged() && field->OnEndEdit()) << "a missing field keeps a new empty event";
    // This overload copies a living GameObject, where the call above built one from a parsed
    // template.
    GameObject* copy = engine::content::Instantiate(*made);
    auto* copied = copy->GetComponent<LuaToggleEventHandlerWithIndex>();
    EXPECT_EQ(copied->Index(), 3);
    // If both pointed at one event, a listener joined to the original would also hear the clone.
    EXPECT_NE(copied->OnValueChanged(), toggle->OnValueChanged());
    // The clone's reference must lead to the toggle on its own object and not back to the
    // original's.
    EXPECT_EQ(copied->Toggle(), copy->GetComponent<engine::ui::Toggle>());
}

// The dispatcher needs no source component. It hands a name to the global Lua function
// Event.dispatch, and must cope with being called before there is a Lua system.
TEST_F(LuaEventHandlersTest, DispatchBeforeALuaSystemDoesNothingAndAfterReachesTheScripts) {
    GameObject* go = GameObject::Create("D");
    auto* dispatch = go->AddComponent<LuaDispatchEventHandler>();
    dispatch->Execute("EARLY");  // no Lua system yet
    ASSERT_TRUE(Boot("Event = { dispatch = function(name, ...) log('dispatch', name, select('#', ...)) end }"));
    ClearCalls();
    dispatch->Execute("ON_OK");
    // The 0 is the count of further arguments: the function receives the name and nothing more.
    // The full match also shows that the early call does not turn up late.
    EXPECT_EQ(Calls(), "dispatch ON_OK 0");
}

// Both targets store the same method name, so the call has to be resolved by the type of the
// target. Each "$ref" points to the component with the matching "$id" in this template.
TEST_F(LuaEventHandlersTest, StoredButtonCallsNameTheStringAndDispatchOperations) {
    ASSERT_TRUE(Boot("Event = { dispatch = function(name) log('dispatch', name) end }"));
    std::string error;
    auto source = engine::content::GameObjectTemplate::Parse(R"({"name": "Dialog", "components": [
        {"$type": "engine.ui.RectTransform"},
        {"$type": "CV.UILuaEvents.LuaStringEventHandler", "$id": 2},
        {"$type": "CV.UILuaEvents.LuaDispatchEventHandler", "$id": 3},
        {"$type": "engine.ui.Button", "m_OnClick": {"m_PersistentCalls": [
            {"m_Target": {"$ref": 2}, "m_MethodName": "Execute", "m_Arguments": {"m_StringArgument": "hello"}},
            {"m_Target": {"$ref": 3}, "m_MethodName": "Execute", "m_Arguments": {"m_StringArgument": "ON_OK"}}]}}]})",
                                                             "Dialog", error);
    ASSERT_TRUE(source) << error;
    GameObject* root = engine::content::Instantiate(*source);
    // The string handler raises OnCallback with the stored argument, so it needs a listener to
    // become visible in the log. The dispatcher logs through Event.dispatch itself.
    Listen(root->GetComponent<LuaStringEventHandler>(), "OnCallback");
    ClearCalls();
    root->GetComponent<engine::ui::Button>()->onClick().Invoke();
    // The calls run in their stored order, with the string handler ahead of the dispatcher.
    EXPECT_EQ(Calls(), "got hello,dispatch ON_OK");
}

}  // namespace
}  // namespace luaevents_testing
