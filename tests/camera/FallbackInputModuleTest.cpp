/*
 * Plays scripted touch, mouse, wheel and focus input into an input module and compares the exact
 * order of the events that reach the scene. Small recorder components append each callback to one
 * shared log. A case lists its input frame by frame; Build makes the scene, Run applies one
 * frame's input and steps once, and the log is then compared as a whole. A second test follows the
 * pinch values and the lifetime of a released finger's record. Input and focus are global state,
 * so setup and teardown reset them around each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "camera/input/InputModuleFallback.h"
#include "camera/input/StandaloneFallbackInputModule.h"
#include "engine/core/Application.h"
#include "engine/ui/Image.h"

namespace ui_test {
namespace {

using CV::InputModuleFallback;
using CV::PinchEventData;
using CV::StandaloneFallbackInputModule;
using CV::TouchEventData;

// One list for all recorders, since the order across objects is part of what is tested, such as an
// exit from A before an enter on B.
std::vector<std::string> g_Log;
void Note(const Component* c, const char* what) { g_Log.push_back(c->gameObject()->name() + "." + what); }

// Takes the hover, press and wheel events but no drags, so a scene built from it alone has no drag
// target.
class PressRecorder : public UIBehaviour,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IScrollHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note(this, "enter"); }
    void OnPointerExit(PointerEventData&) override { Note(this, "exit"); }
    void OnPointerDown(PointerEventData&) override { Note(this, "down"); }
    void OnPointerUp(PointerEventData&) override { Note(this, "up"); }
    void OnPointerClick(PointerEventData&) override { Note(this, "click"); }
    void OnScroll(PointerEventData&) override { Note(this, "scroll"); }
};

// Kept apart from the press recorder so that a scene can leave drags out, which changes what a
// release counts as.
class DragRecorder : public UIBehaviour,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    void OnInitializePotentialDrag(PointerEventData&) override { Note(this, "init"); }
    void OnBeginDrag(PointerEventData&) override { Note(this, "begin"); }
    void OnDrag(PointerEventData&) override { Note(this, "drag"); }
    void OnEndDrag(PointerEventData&) override { Note(this, "end"); }
};

class PinchRecorder : public UIBehaviour,
                      public CV::IInitializePotentialPinchHandler,
                      public CV::IBeginPinchHandler,
                      public CV::IPinchHandler,
                      public CV::IEndPinchHandler {
public:
    Vector2 firstDelta, lastDelta;
    void OnInitializePotentialPinch(TouchEventData&) override { Note(this, "pinchinit"); }
    void OnBeginPinch(PinchEventData&) override { Note(this, "pinchbegin"); }
    // Despite the names, firstDelta holds the spread of the previous pinch frame and lastDelta the
    // current one. Each call overwrites both.
    void OnPinch(PinchEventData& e) override {
        firstDelta = e.lastPinchDelta;
        lastDelta = e.pinchDelta;
        Note(this, "pinch");
    }
    void OnEndPinch(PinchEventData&) override { Note(this, "pinchend"); }
};

// Handles drags but asks to be passed over for them.
class DragIgnorer : public UIBehaviour, public IDragHandler, public CV::IEventIgnoreHandler {
public:
    void OnDrag(PointerEventData&) override { Note(this, "drag"); }
    // Answers true for the drag interface alone, so the object still blocks other events while its
    // drags go to whatever lies behind it.
    bool CanIgnore(const std::type_info& type) const override { return type == typeid(IDragHandler); }
};

// One input action. Which fields matter depends on the kind: End reads the id, Wheel the y, and
// Down, Up and FocusLost neither.
struct Op {
    char kind;  // b/m/e: touch begin, move, end; p: mouse at; d/u: left button; w: wheel; f: focus lost
    int id;
    float x, y;
};
Op Begin(int id, float x, float y) { return {'b', id, x, y}; }
Op Move(int id, float x, float y) { return {'m', id, x, y}; }
Op End(int id) { return {'e', id, 0, 0}; }
Op MouseAt(float x, float y) { return {'p', 0, x, y}; }
Op Down() { return {'d', 0, 0, 0}; }
Op Up() { return {'u', 0, 0, 0}; }
Op Wheel(float y) { return {'w', 0, 0, y}; }
Op FocusLost() { return {'f', 0, 0, 0}; }

// Bits that can be combined, as in kFull | kTop for a cover lying over A.
enum Scene : unsigned { kFull = 1, kFallback = 2, kTop = 4, kPressOnly = 8 };

// Each inner list of frames holds the actions that happen together before a single step. Two
// touches begun in one list arrive in the same frame; in separate lists the second comes a frame
// later.
struct Case {
    const char* name;
    unsigned scene;
    std::vector<std::vector<Op>> frames;
    std::vector<std::string> expected;
};

class FallbackInputModuleTest : public UIFixture {
protected:
    // Also called by hand between the scripted cases, so it has to build everything from nothing,
    // including the log and the input state.
    void SetUp() override {
        g_Log.clear();
        engine::Input::Reset();
        engine::Input::SetSimulateMouseWithTouches(false);
        systemGo = GameObject::Create("EventSystem");
        system = systemGo->AddComponent<EventSystem>();
        system->set_input(&input);
        module = systemGo->AddComponent<StandaloneFallbackInputModule>();
        canvas = MakeCanvas();
    }
    // A case may end with focus lost or fingers still down. Both would carry over into the next
    // one.
    void TearDown() override {
        engine::Application::set_isFocused(true);
        engine::Input::Reset();
    }
    // Anchor and pivot are at the bottom left, so pos is the lower left corner: A covers 100 to
    // 200 on both axes, and B covers 300 to 400 in x.
    GameObject* Box(const std::string& name, Vector2 pos) {
        GameObject* go = MakeRect(name, canvas, {0, 0}, {0, 0}, pos, {100, 100}, {0, 0});
        go->AddComponent<Image>();
        return go;
    }
    void Build(unsigned scene) {
        for (const char* name : {"A", "B"}) {
            GameObject* go = Box(name, name[0] == 'A' ? Vector2(100, 100) : Vector2(300, 100));
            go->AddComponent<PressRecorder>();
            // Skips the drag and pinch recorders, leaving objects that can be pressed but not
            // dragged.
            if (scene & kPressOnly) continue;
            go->AddComponent<DragRecorder>();
            go->AddComponent<PinchRecorder>();
        }
        // Has the same position and size as A and is added later, so it lies in front and is hit
        // first.
        if (scene & kTop) Box("Top", {100, 100})->AddComponent<DragIgnorer>();
        if (scene & kFallback) {
            Step();  // the module becomes current, so the fallback can name itself
            // The fallback has no image and lies outside the canvas, so no raycast can hit it. It
            // gets events just because the module names it as its target.
            GameObject* f = GameObject::Create("F");
            f->AddComponent<PressRecorder>();
            f->AddComponent<DragRecorder>();
            f->AddComponent<PinchRecorder>();
            f->AddComponent<InputModuleFallback>();
            ASSERT_EQ(module->FallbackTarget(), f);
        }
    }
    void Run(const std::vector<Op>& frame) {
        for (const Op& op : frame) {
            switch (op.kind) {
                case 'b': engine::Input::BeginTouch(op.id, {op.x, op.y}); break;
                case 'm': engine::Input::MoveTouch(op.id, {op.x, op.y}); break;
                case 'e': engine::Input::EndTouch(op.id); break;
                case 'p': engine::Input::SetMousePosition({op.x, op.y}); break;
                case 'd': engine::Input::SetMouseButton(0, true); break;
                case 'u': engine::Input::SetMouseButton(0, false); break;
                case 'w': engine::Input::SetScrollDelta({0, op.y}); break;
                case 'f': engine::Application::set_isFocused(false); break;
            }
        }
        // A single step after all actions, so the module sees the end state of the frame and not
        // each action on its own.
        Step();
    }

    BaseInput input;
    GameObject* systemGo = nullptr;
    EventSystem* system = nullptr;
    StandaloneFallbackInputModule* module = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(FallbackInputModuleTest, ScriptedFramesGiveTheseEventSequences) {
    // Reading the first case: the press gives enter, down, init and pinchinit; a move of 20 pixels
    // passes the threshold and gives begin and drag; the next gives drag alone; the release gives
    // up, click, end and exit. In the second case 5 pixels stay below the threshold, so begin and
    // end are missing although drag is still sent.
    const Case cases[] = {
        {"one finger drags and never pinches",
         kFull,
         {{Begin(0, 150, 150)}, {Move(0, 170, 150)}, {Move(0, 190, 150)}, {End(0)}},
         {"A.enter", "A.down", "A.init", "A.pinchinit", "A.begin", "A.drag", "A.drag", "A.up", "A.click", "A.end", "A.exit"}},
        {"below the threshold: drag without begin, and still a click",
         kFull,
         {{Begin(0, 150, 150)}, {Move(0, 155, 150)}, {End(0)}},
         {"A.enter", "A.down", "A.init", "A.pinchinit", "A.drag", "A.up", "A.click", "A.exit"}},
        {"two fingers on one target pinch from the second finger's arrival, then one drags again",
         kFull,
         {{Begin(0, 120, 150)},
          {Begin(1, 180, 150)},
          {Move(0, 125, 150)},   // 5 px since the pair formed: no pinch, and no drag
          {Move(0, 135, 150)},   // 15 px: the pinch starts
          {Move(1, 190, 150)},
          {End(1)},
          {Move(0, 140, 150)},   // the threshold counts from here
          {Move(0, 160, 150)},
          {End(0)}},
         {"A.enter", "A.down", "A.init", "A.pinchinit", "A.enter", "A.down", "A.init", "A.pinchinit", "A.pinchbegin", "A.pinch",
          "A.pinch", "A.up", "A.click", "A.pinchend", "A.exit", "A.drag", "A.begin", "A.drag", "A.up", "A.click", "A.end",
          "A.exit"}},
        {"two fingers on different targets: no pair, each drags its own",
         kFull,
         {{Begin(0, 150, 150), Begin(1, 350, 150)}, {Move(0, 170, 150), Move(1, 370, 150)}},
         {"A.enter", "A.down", "A.init", "A.pinchinit", "B.enter", "B.down", "B.init", "B.pinchinit", "A.begin", "A.drag",
          "B.begin", "B.drag"}},
        {"a handler that passes over drags sends them behind it",
         kFull | kTop,
         {{Begin(0, 150, 150)}, {Move(0, 170, 150)}},
         // The down handler's hit becomes the current one, so the hover briefly moves to A.
         {"A.down", "A.init", "A.pinchinit", "A.enter", "A.exit", "A.begin", "A.drag"}},
        {"nothing under the finger: the fallback gets down, drag, click and pinch but no enter or exit",
         kFull | kFallback,
         {{Begin(0, 500, 500)}, {Move(0, 520, 500)}, {End(0)}, {Begin(1, 500, 500), Begin(2, 600, 500)}, {Move(1, 480, 500)}},
         {"F.down", "F.init", "F.pinchinit", "F.begin", "F.drag", "F.up", "F.click", "F.end", "F.down", "F.init", "F.pinchinit",
          "F.down", "F.init", "F.pinchinit", "F.pinchbegin", "F.pinch"}},
        {"the wheel outside the window scrolls nothing",
         kFull,
         {{MouseAt(150, 150)}, {Wheel(1)}, {MouseAt(900, 150), Wheel(1)}},
         {"A.enter", "A.scroll", "A.exit"}},
        {"mouse with no drag target: press on A, release over B clicks A",
         kPressOnly,
         {{MouseAt(150, 150)}, {Down()}, {MouseAt(350, 150)}, {Up()}},
         {"A.enter", "A.down", "A.exit", "B.enter", "A.up", "A.click"}},
        {"a touch released over another object is no click",
         kPressOnly,
         {{Begin(0, 150, 150)}, {Move(0, 350, 150)}, {End(0)}},
         {"A.enter", "A.down", "A.exit", "B.enter", "A.up", "B.exit"}},
        {"focus lost during a mouse drag releases it",
         kFull,
         {{MouseAt(150, 150)}, {Down()}, {MouseAt(170, 150)}, {FocusLost()}},
         {"A.enter", "A.down", "A.init", "A.begin", "A.drag", "A.up", "A.click", "A.end"}},
    };
    // Runs all cases in one test, rebuilding the scene by hand. The first pass throws away what
    // the fixture has just set up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // Destroying the canvas takes the boxes with it, since they are its children.
        for (GameObject* root : std::vector<GameObject*>{canvas}) Object::DestroyImmediate(root);
        // Fallbacks live outside the canvas and must be removed separately. The list is copied
        // first, so the loop is unaffected if destroying an entry changes Modules().
        for (auto* f : std::vector<InputModuleFallback*>(InputModuleFallback::Modules())) Object::DestroyImmediate(f->gameObject());
        Object::DestroyImmediate(systemGo);
        SetUp();
        Build(c.scene);
        // Build may step a frame to bring up the module, so the log is emptied again and holds
        // nothing but the events of the scripted frames.
        g_Log.clear();
        for (const auto& frame : c.frames) Run(frame);
        EXPECT_EQ(g_Log, c.expected);
    }
}

TEST_F(FallbackInputModuleTest, APinchReportsTheSpreadAndAReleasedFingerOutlivesThePointerTable) {
    Build(kFull);
    auto* pinch = GameObject::Find("A")->GetComponent<PinchRecorder>();
    // Both fingers land on A in the same frame, 60 pixels apart, and form a pair.
    Run({Begin(0, 120, 150), Begin(1, 180, 150)});
    // The spread grows to 190 - 100 = 90. As this is the first pinch frame, the previous value is
    // set to 90 as well, so a handler working with the difference sees no jump from 60.
    Run({Move(0, 100, 150), Move(1, 190, 150)});
    EXPECT_EQ(pinch->firstDelta, Vector2(90, 0)) << "the first pinch frame shows no change";
    EXPECT_EQ(pinch->lastDelta, Vector2(90, 0));
    // Now the values differ: 90 is carried over as the previous spread and 199 - 100 = 99 is the
    // new one. At x = 199 the finger is still on A, which ends at 200.
    Run({Move(1, 199, 150)});
    EXPECT_EQ(pinch->firstDelta, Vector2(90, 0));
    EXPECT_EQ(pinch->lastDelta, Vector2(99, 0));
    // A weak pointer watches the second finger's record without keeping it alive, so its expiry
    // shows when the module lets go.
    std::weak_ptr<TouchEventData> released = module->pinchEventData()->pinchEnd;
    // The finger leaves the pointer table in this frame, but the pinch record keeps its data alive
    // so that the end of the pinch can still refer to it.
    Run({End(1)});
    EXPECT_EQ(module->GetPointerEventData(1), nullptr);
    EXPECT_FALSE(released.expired()) << "the pinch record still names it";
    // One more frame with the remaining finger is enough to release the old record. That finger
    // stays down on A, which the last two checks rely on.
    Run({Move(0, 101, 150)});
    EXPECT_TRUE(released.expired()) << "dropped once the pair moved on";
    EXPECT_TRUE(module->IsPointerOverGameObjectDraggable(0));
    EXPECT_EQ(module->GetLastRaycastResult(0), GameObject::Find("A"));
}

}  // namespace
}  // namespace ui_test
