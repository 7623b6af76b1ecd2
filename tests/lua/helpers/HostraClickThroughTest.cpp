// Touches forwarded through an overlay to what lies under it, on a canvas of overlapping
// graphics driven through the real event system, and from a Lua fixture by name.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/lua/SceneBindings.h"
#include "engine/lua/Binders.h"
#include "engine/ui/BaseInput.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "lua/helpers/HostraExtension.h"
#include "lua/helpers/HostraExtension_lua.h"
#include "support/TestPlayer.h"

namespace {

using CV::HostraExtension;
using engine::GameObject;
using engine::Vector2;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;

// Counts clicks so that a test can tell which object received a forwarded event. Each counter here
// handles one kind of event, so several can sit on the same object without mixing their counts.
class ClickCounter : public engine::ui::UIBehaviour, public engine::ui::IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Kept apart from ClickCounter so that it can be added beside one, or beside a button, to tell a
// press from a click.
class DownCounter : public engine::ui::UIBehaviour, public engine::ui::IPointerDownHandler {
public:
    int downs = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
};

// Counts the drag events that reach an object once a drag has been handed to it.
class DragCounter : public engine::ui::UIBehaviour, public engine::ui::IDragHandler {
public:
    int drags = 0;
    void OnDrag(PointerEventData&) override { ++drags; }
};

// An overlay that hands a drag that starts on it to what lies under it.
class DragForwarder : public engine::ui::UIBehaviour, public engine::ui::IBeginDragHandler, public engine::ui::IDragHandler {
public:
    // Stays 0 when the hand-over works, because the drag events then go to the new drag object.
    int ownDrags = 0;
    // With the overlay as hit 0, index 1 is the object directly beneath it. Handing over at the
    // start of the drag lets the very first drag event go to that object.
    void OnBeginDrag(PointerEventData& e) override { HostraExtension::ExecuteDragHandler(e, 1); }
    void OnDrag(PointerEventData&) override { ++ownDrags; }
};

// The owner type RaycastTarget counts.
class Owner : public engine::Component {};

// Reports the event's current object once more, ahead of every canvas.
class EchoRaycaster : public engine::ui::BaseRaycaster {
public:
    void Raycast(PointerEventData& e, std::vector<engine::ui::RaycastResult>& out) override {
        // With no current object there is nothing to repeat, so an ordinary raycast from an empty
        // event is unaffected.
        if (!e.pointerCurrentRaycast.gameObject) return;
        engine::ui::RaycastResult r;
        r.gameObject = e.pointerCurrentRaycast.gameObject;
        r.module = engine::ObjRef<BaseRaycaster>(this);
        out.push_back(r);
    }
    engine::ui::ICanvasCamera* eventCamera() const override { return nullptr; }
    // The highest int puts this result before those of the canvas, so the current object fills the
    // first two places of the hit list.
    int sortOrderPriority() const override { return INT_MAX; }
};

// Builds a scene with an event system, a fake pointer and one canvas. Tests either hand an event
// straight to HostraExtension or move the mouse and step frames to go through the input module.
class ClickThroughTest : public ::testing::Test {
protected:
    ClickThroughTest() {
        // Must agree with the size used in Layer, so that each layer covers the whole screen.
        engine::Screen::SetResolution(1080, 1920);
        engine::Input::SetMousePresent(true);
        systemGo = GameObject::Create("EventSystem");
        // The event system is given the address of a member and does not own it, which is why the
        // destructor has to remove the system first.
        systemGo->AddComponent<engine::ui::EventSystem>()->set_input(&input);
        systemGo->AddComponent<engine::ui::StandaloneInputModule>();
        canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::GraphicRaycaster>();
    }
    ~ClickThroughTest() override {
        // Members are destroyed in reverse order, so input would be gone before player, which is
        // declared above it.
        engine::Object::DestroyImmediate(systemGo);  // it reads `input`, which goes first
        // Mouse state is static and outlives the fixture. A drag test ends with the button held,
        // and without this reset the next test would begin in the middle of a press.
        engine::Input::SetMouseButton(0, false);
        engine::Input::SetMousePosition({0, 0});
    }

    // A full-screen graphic; later siblings lie on top.
    GameObject* Layer(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create<RectTransform>(name);
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        // transform() gives the base type. The cast result is used without a check, which holds
        // because the object was created with a RectTransform.
        dynamic_cast<RectTransform*>(go->transform())->SetLayout({0, 0}, {0, 0}, {0, 0}, {1080, 1920}, {0, 0});
        // The graphic is what a raycast can hit, so objects made by Group, which have none, do not
        // appear in the hit lists.
        go->AddComponent<engine::ui::Image>();
        return go;
    }
    // A parent that marks an owner for RaycastTarget. It spans its own parent and carries an Owner
    // but no graphic.
    GameObject* Group(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create<RectTransform>(name);
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        dynamic_cast<RectTransform*>(go->transform())->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
        go->AddComponent<Owner>();
        return go;
    }
    // A touch on the overlay, as the input module would hand it over.
    std::shared_ptr<PointerEventData> TouchOn(GameObject* current) {
        auto e = std::make_shared<PointerEventData>(engine::ui::EventSystem::current());
        // Any point on the screen would do, since the layers are full-screen and a raycast here
        // meets all of them.
        e->position = {500, 500};
        // No frame has processed this event, so the object under the pointer is filled in by hand.
        // The functions under test read it to know what to skip.
        e->pointerCurrentRaycast.gameObject = engine::ObjRef<GameObject>(current);
        return e;
    }
    // Lists the hits from top to bottom, in the order that the index arguments refer to. Tests
    // assert it first, so that a wrong stacking order is not mistaken for a fault in forwarding.
    std::vector<std::string> HitNames(PointerEventData& e) {
        std::vector<engine::ui::RaycastResult> hits;
        engine::ui::EventSystem::current()->RaycastAll(e, hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject ? h.gameObject->name() : "-");
        return names;
    }
    // Turns a null receiver into "none", so tables can hold plain names.
    static std::string NameOf(GameObject* go) { return go ? go->name() : "none"; }
    void Step(int frames = 1) { player.Step(frames); }

    testing_support::TestPlayer player;
    engine::ui::BaseInput input;
    GameObject* systemGo = nullptr;
    GameObject* canvas = nullptr;
};

// Overlay on top of a button on top of a plain click handler.
class StackTest : public ClickThroughTest {
protected:
    // Creation order is stacking order, so the hits are Overlay at 0, Button at 1 and Plain at 2;
    // the tests below use these indexes.
    StackTest() {
        plain = Layer("Plain")->AddComponent<ClickCounter>();
        button = Layer("Button")->AddComponent<engine::ui::Button>();
        // This is the one permanent listener on the button. A listenerCount of 1 therefore means
        // that nothing from a forwarded call is left behind.
        button->onClick().Add([this] { ++buttonClicks; });
        overlay = Layer("Overlay");
        Step();
    }
    ClickCounter* plain = nullptr;
    engine::ui::Button* button = nullptr;
    GameObject* overlay = nullptr;
    int buttonClicks = 0;
};

TEST_F(StackTest, ExecuteSecondRaycastSkipsTheCurrentObjectFromTheIndex) {
    auto e = TouchOn(overlay);
    ASSERT_EQ(HitNames(*e), (std::vector<std::string>{"Overlay", "Button", "Plain"}));
    struct Case {
        int index;
        const char* receiver;
        int buttonClicks, plainClicks;
    };
    // The index is a place in the full hit list, not a count of objects below the overlay. That is
    // why 0 and 1 both reach the button: 0 is skipped as the current object, and the search moves
    // on to 1.
    const Case cases[] = {
        {0, "Button", 1, 0},  // the overlay at 0 is the current object
        {1, "Button", 1, 0},
        {2, "Plain", 0, 1},
        {3, "none", 0, 0},   // past the end: nothing runs
        {-1, "none", 0, 0},  // negative: like past the end
    };
    for (const Case& c : cases) {
        // Both counters start from 0 for each row, so a row sees its own clicks alone.
        buttonClicks = 0;
        plain->clicks = 0;
        EXPECT_EQ(NameOf(HostraExtension::ExecuteSecondRaycast(*e, c.index)), c.receiver) << c.index;
        EXPECT_EQ(buttonClicks, c.buttonClicks) << c.index;
        EXPECT_EQ(plain->clicks, c.plainClicks) << c.index;
    }
}

TEST_F(StackTest, ExecuteSecondRaycastSkipsEveryHitOnTheCurrentObject) {
    GameObject* echo = GameObject::Create("Echo");
    echo->AddComponent<EchoRaycaster>();
    auto e = TouchOn(overlay);
    // The overlay now fills places 0 and 1. Starting at either, the search must pass every copy
    // and stop at the button, at 2; skipping just one hit would return the overlay for index 0.
    ASSERT_EQ(HitNames(*e), (std::vector<std::string>{"Overlay", "Overlay", "Button", "Plain"}));
    EXPECT_EQ(NameOf(HostraExtension::ExecuteSecondRaycast(*e, 0)), "Button");
    EXPECT_EQ(NameOf(HostraExtension::ExecuteSecondRaycast(*e, 1)), "Button");
    EXPECT_EQ(buttonClicks, 2);
}

TEST_F(StackTest, KindNamesPickTheHandler) {
    auto* down = plain->gameObject()->AddComponent<DownCounter>();
    auto e = TouchOn(overlay);
    EXPECT_EQ(NameOf(HostraExtension::ExecuteSecondRaycast(*e, 2, "pointerDown")), "Plain");
    EXPECT_EQ(down->downs, 1);
    EXPECT_EQ(plain->clicks, 0);
    // A name that is not recognised falls back to a click, as a call without a name does.
    EXPECT_EQ(NameOf(HostraExtension::ExecuteSecondRaycast(*e, 2, "anything else")), "Plain");
    EXPECT_EQ(plain->clicks, 1);
    // Here the kind is a number and 1 means pointer down. The target is given directly, so no
    // raycast picks it, and a null target is ignored. Together with the calls above, that makes
    // two presses and two clicks.
    HostraExtension::RaycastTarget(*e, 1, plain->gameObject());
    HostraExtension::RaycastTarget(*e, 99, plain->gameObject());  // any other number clicks
    HostraExtension::RaycastTarget(*e, 1, nullptr);
    EXPECT_EQ(down->downs, 2);
    EXPECT_EQ(plain->clicks, 2);
}

TEST_F(StackTest, ClickHandlerOnAPlainHandlerAndOnAButton) {
    auto e = TouchOn(overlay);
    int calls = 0;
    HostraExtension::ExecuteClickHandler(*e, 2, [&] { ++calls; });
    EXPECT_EQ(plain->clicks, 1);
    EXPECT_EQ(calls, 1) << "a plain handler: right after the click";
    // The call moves the event's current object from the overlay to the hit it chose. The same
    // event then serves for index 1, since the index still counts from the top of the hit list.
    EXPECT_EQ(e->pointerCurrentRaycast.gameObject.Get(), plain->gameObject());

    // For a button the callback is attached as a one-time listener before the click is sent, so it
    // runs through onClick and is gone afterwards.
    HostraExtension::ExecuteClickHandler(*e, 1, [&] { ++calls; });
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(calls, 2) << "a button: when it reports the click";
    EXPECT_EQ(button->onClick().listenerCount(), 1u) << "the one-time listener went";

    HostraExtension::ExecuteClickHandler(*e, 5, [&] { ++calls; });
    EXPECT_EQ(calls, 3) << "no hit: the callback runs at once";
}

TEST_F(StackTest, ANonInteractableButtonKeepsNoListenerFromAClick) {
    auto e = TouchOn(overlay);
    int calls = 0;
    button->set_interactable(false);
    // A disabled button does not report the click, so a one-time listener would stay behind. Three
    // rounds would show as a count of 4 if each one left its listener.
    for (int i = 0; i < 3; ++i) HostraExtension::ExecuteClickHandler(*e, 1, [&] { ++calls; });
    EXPECT_EQ(button->onClick().listenerCount(), 1u);
    button->set_interactable(true);
    auto real = TouchOn(button->gameObject());
    // A real click after the button is enabled again must run the test's own listener alone. A
    // leftover callback would raise calls above 0.
    engine::ui::ExecuteEvents::Execute<engine::ui::IPointerClickHandler>(button->gameObject(), *real);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(calls, 0);
}

// A press sends no click, so the callback has to stay attached until the button reports one.
// Calling again before that replaces the waiting callback instead of adding a second.
TEST_F(StackTest, PointerDownOnAButtonWaitsForItsNextClick) {
    auto* down = button->gameObject()->AddComponent<DownCounter>();
    auto e = TouchOn(overlay);
    std::vector<int> calls;
    HostraExtension::ExecutePointerDownHandler(*e, 1, [&] { calls.push_back(1); });
    HostraExtension::ExecutePointerDownHandler(*e, 1, [&] { calls.push_back(2); });
    EXPECT_EQ(down->downs, 2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(button->onClick().listenerCount(), 2u) << "the test's own and one waiting callback";
    engine::ui::ExecuteEvents::Execute<engine::ui::IPointerClickHandler>(button->gameObject(), *TouchOn(button->gameObject()));
    EXPECT_EQ(calls, std::vector<int>{2}) << "the newer call replaced the older one";
    // The callback went with the first click, so a second click adds nothing to the list.
    engine::ui::ExecuteEvents::Execute<engine::ui::IPointerClickHandler>(button->gameObject(), *TouchOn(button->gameObject()));
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(StackTest, GetSecondRaycastAndGetClickReceiver) {
    auto e = TouchOn(overlay);
    // Despite the name, the result here is the top object, which is the one the touch is on, and
    // not the hit beneath it.
    EXPECT_EQ(HostraExtension::GetSecondRaycast(*e), overlay);
    EXPECT_EQ(HostraExtension::GetClickReceiver<engine::ui::Button>(*e, 2), plain->gameObject())
        << "no button at or above: the hit itself";
    EXPECT_EQ(e->pointerCurrentRaycast.gameObject.Get(), plain->gameObject());
    // As a child of the button it is drawn above it and takes place 1 in the hit list. The search
    // for a Button must then climb from the icon to its parent.
    GameObject* icon = Layer("Icon", button->gameObject());
    Step();
    auto onIcon = TouchOn(overlay);
    EXPECT_EQ(HitNames(*onIcon)[1], "Icon");
    EXPECT_EQ(HostraExtension::GetClickReceiver<engine::ui::Button>(*onIcon, 1), button->gameObject());
    // The event records the object that was hit, while the return value is the ancestor that owns
    // the click; the two differ here.
    EXPECT_EQ(onIcon->pointerCurrentRaycast.gameObject.Get(), icon);
    EXPECT_EQ(HostraExtension::GetClickReceiver<engine::ui::Button>(*onIcon, 9), nullptr);
}

TEST_F(ClickThroughTest, RaycastTargetCountsDistinctOwnersBehindTheCurrentObject) {
    // Hits from the top: Overlay (P1), Z (P2), Y (P2), X (P1), W (P3); P2 lies inside P1.
    GameObject* p3 = Group("P3");
    Layer("W", p3)->AddComponent<ClickCounter>();
    GameObject* p1 = Group("P1");
    Layer("X", p1)->AddComponent<ClickCounter>();
    GameObject* p2 = Group("P2", p1);
    Layer("Y", p2)->AddComponent<ClickCounter>();
    Layer("Z", p2)->AddComponent<ClickCounter>();
    // Added last to P1, so it lies above everything in P2. P3 was created before P1 and stays at
    // the bottom.
    GameObject* overlay = Layer("Overlay", p1);
    Step();
    auto e = TouchOn(overlay);
    ASSERT_EQ(HitNames(*e), (std::vector<std::string>{"Overlay", "Z", "Y", "X", "W"}));
    struct Case {
        int index;
        const char* receiver;
    };
    // Behind the overlay, Z brings in P2 as owner 0, Y has the same owner and is not counted
    // again, X brings in P1 as 1 and W brings in P3 as 2. P1 counts although the overlay belongs
    // to it too. An index of -1 gives the current object itself, and 3 is past the last owner.
    const Case cases[] = {{-1, "Overlay"}, {0, "Z"}, {1, "X"}, {2, "W"}, {3, "none"}};
    for (const Case& c : cases) {
        GameObject* got = HostraExtension::RaycastTarget<Owner>(*e, "click", c.index);
        EXPECT_EQ(NameOf(got), c.receiver) << c.index;
        // The overlay has no ClickCounter to read. The other rows each reach a different object,
        // so a count of exactly 1 holds without resetting.
        if (got && got != overlay) {
            EXPECT_EQ(got->GetComponent<ClickCounter>()->clicks, 1) << c.index;
        }
    }
}

TEST(CompareClickReceiverTest, Table) {
    testing_support::TestPlayer player;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    struct Case {
        GameObject* object;
        GameObject* target;
        bool precise;
        bool expected;
    };
    // Without precise, the target may be the object or something beneath it, so parent accepts
    // child but child does not accept parent. With precise they must be the same object. Two nulls
    // match, while a single null does not.
    const Case cases[] = {
        {nullptr, nullptr, false, true}, {parent, nullptr, false, false}, {nullptr, parent, true, false},
        {parent, child, false, true},    {parent, child, true, false},    {child, parent, false, false},
        {parent, parent, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostraExtension::CompareClickReceiver(c.object, c.target, c.precise), c.expected)
            << (c.object ? c.object->name() : "-") << " " << (c.target ? c.target->name() : "-") << " " << c.precise;
}

TEST_F(ClickThroughTest, DragHandlerThenARealDragReachesTheNewDragObject) {
    auto* under = Layer("Under")->AddComponent<DragCounter>();
    auto* forwarder = Layer("Overlay")->AddComponent<DragForwarder>();
    Step();
    // The pointer is placed and a frame is run before the press, so that the later move is
    // measured from a settled position. The 40 units to 540 are what turns the press into a drag.
    engine::Input::SetMousePosition({500, 500});
    Step();
    engine::Input::SetMouseButton(0, true);
    Step();
    engine::Input::SetMousePosition({540, 500});
    Step();  // begins on the overlay, which hands the drag over
    engine::Input::SetMousePosition({580, 500});
    Step();
    EXPECT_EQ(forwarder->ownDrags, 0);
    // One drag event comes from the frame in which the drag begins and one from the next move. The
    // first already goes to the new object, because the hand-over happens in OnBeginDrag.
    EXPECT_EQ(under->drags, 2);
}

TEST_F(ClickThroughTest, ExecuteDragHandlerSetsTheDragRecords) {
    auto* under = Layer("Under")->AddComponent<DragCounter>();
    // A child without a drag handler, so the object that is hit and the object that takes the drag
    // are different.
    GameObject* part = Layer("Part", under->gameObject());
    GameObject* overlay = Layer("Overlay");
    Step();
    auto e = TouchOn(overlay);
    HostraExtension::ExecuteDragHandler(*e, 1);
    // Both raycast records keep the part that was hit, while the press and drag targets move up to
    // the ancestor with the handler.
    EXPECT_EQ(e->pointerCurrentRaycast.gameObject.Get(), part);
    EXPECT_EQ(e->pointerPressRaycast.gameObject.Get(), part);
    EXPECT_EQ(e->pointerPress(), under->gameObject()) << "the nearest drag handler above the hit";
    EXPECT_EQ(e->pointerDrag.Get(), under->gameObject());
    EXPECT_TRUE(e->dragging);
    EXPECT_EQ(under->drags, 0) << "no drag is sent here";

    // With no hit at the index the current object is cleared, yet the event is still marked as
    // dragging.
    auto past = TouchOn(overlay);
    HostraExtension::ExecuteDragHandler(*past, 7);
    EXPECT_FALSE(past->pointerCurrentRaycast.gameObject);
    EXPECT_TRUE(past->dragging);
}

TEST_F(StackTest, HitListsGoBackToThePool) {
    auto e = TouchOn(overlay);
    // Takes a list and gives it back just to learn its address. The later comparison relies on the
    // pool handing out the same free list again.
    auto& first = CV::ListPool<engine::ui::RaycastResult>::Get();
    CV::ListPool<engine::ui::RaycastResult>::Release(first);
    HostraExtension::ExecuteSecondRaycast(*e, 0);
    HostraExtension::GetSecondRaycast(*e);
    // The callback throws while the call is still running, so the list has to return to the pool
    // on that path too. If it did not, the next Get would give a different address.
    EXPECT_THROW(HostraExtension::ExecuteClickHandler(*e, 2, [] { throw std::runtime_error("x"); }), std::runtime_error);
    // Every call took the one free list and gave it back.
    EXPECT_EQ(&CV::ListPool<engine::ui::RaycastResult>::Get(), &first);
    CV::ListPool<engine::ui::RaycastResult>::Release(first);
}

// ---- From Lua ----

class ClickThroughLuaTest : public StackTest {
protected:
    // The base constructor has already built the stack of layers, so the binding calls here find
    // the scene ready.
    ClickThroughLuaTest() {
        CV::Lua::RegisterHostraExtensionLua();
        engine::lua::BindScene(env);
        engine::lua::BindMath(env);
        engine::lua::Binders::ApplyAll(env);
    }
    // As a member of the derived class it is destroyed before the scene members of the base, so
    // the Lua state goes first.
    engine::lua::Env env;
};

TEST_F(ClickThroughLuaTest, ScriptsForwardTouchesByName) {
    env.Global().Set("ev", TouchOn(overlay));
    // The type that C++ passes as a template argument is a normal third argument in Lua. Plain is
    // returned for "pointerUp" although it has no such handler, so a result names the chosen hit
    // and does not prove that a handler ran.
    env.DoString(R"(
        local H = CV.HostraExtension
        first = H.ExecuteSecondRaycast(ev, 0)
        second = H.ExecuteSecondRaycast(ev, 2, "pointerUp")
        none = H.ExecuteSecondRaycast(ev, 9)
        top = H.GetSecondRaycast(ev)
        receiver = H.GetClickReceiver(ev, 2, engine.ui.Button)
        same = H.CompareClickReceiver(nil, nil, false)
        calls = 0
        H.ExecuteClickHandler(ev, 2, function() calls = calls + 1 end)
        H.ExecuteClickHandler(ev, 1, function() calls = calls + 10 end)
    )");
    EXPECT_EQ(env.GetPath("first").As<GameObject*>(), button->gameObject());
    EXPECT_EQ(env.GetPath("second").As<GameObject*>(), plain->gameObject());
    EXPECT_TRUE(env.GetPath("none").IsNil());
    EXPECT_EQ(env.GetPath("top").As<GameObject*>(), overlay);
    EXPECT_EQ(env.GetPath("receiver").As<GameObject*>(), plain->gameObject());
    EXPECT_TRUE(env.GetPath("same").As<bool>());
    // The plain handler adds 1 and the button adds 10, so 11 means that each callback ran exactly
    // once.
    EXPECT_EQ(env.GetPath("calls").As<int>(), 11);
    // One click comes from ExecuteSecondRaycast with index 0 and one from ExecuteClickHandler with
    // index 1.
    EXPECT_EQ(buttonClicks, 2);
}

TEST_F(ClickThroughLuaTest, ABadTypeArgumentIsALuaError) {
    env.Global().Set("ev", TouchOn(overlay));
    // A type may also be given by name. A name that is not bound must raise an error that mentions
    // it, rather than act as a search that finds nothing.
    auto result = env.TryDoString("CV.HostraExtension.GetClickReceiver(ev, 1, 'no.Such.Type')");
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("no bound type no.Such.Type"), std::string::npos) << result.Error();
}

}  // namespace
