/*
 * Plays mouse, wheel and touch input into an event system and compares the events that reach the
 * objects, mostly as one ordered list of names in g_Log. The fixture builds the event system with
 * its input module and a canvas; a test places boxes, gives them recording handlers, sets
 * engine::Input and calls Step so that the module turns the new state into events. Input set
 * without a Step in between is seen together in one frame, and several tests use that.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace ui_test {
namespace {

// Shared by the handlers of all objects, so that the order between objects can be compared. SetUp
// empties it, and tests clear it between phases.
std::vector<std::string> g_Log;

class PressTarget : public UIBehaviour,
                    public IPointerEnterHandler,
                    public IPointerExitHandler,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler {
public:
    int lastClickCount = 0;
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& e) override {
        lastClickCount = e.clickCount;
        Note("click");
    }
    void Note(const char* what) { g_Log.push_back(gameObject()->name() + "." + what); }
};

// Has no press handlers, so a test can see a press go to one object and the drag to its ancestor.
// lastDelta is written by both drag and scroll.
class DragTarget : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Vector2 lastDelta;
    void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override {
        lastDelta = e.delta;
        Note("drag");
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnScroll(PointerEventData& e) override {
        lastDelta = e.scrollDelta;
        Note("scroll");
    }
    void Note(const char* what) { g_Log.push_back(gameObject()->name() + "." + what); }
};

class DropTarget : public UIBehaviour, public IDropHandler {
public:
    // Reads pointerDrag, so a drop has to arrive while the dragged object is still set on the
    // record.
    void OnDrop(PointerEventData& e) override { g_Log.push_back(gameObject()->name() + ".drop:" + e.pointerDrag->name()); }
};

class InputModuleTest : public UIFixture {
protected:
    void SetUp() override {
        g_Log.clear();
        systemGo = GameObject::Create("EventSystem");
        system = systemGo->AddComponent<EventSystem>();
        // The system is given the address of a fixture member, which lives until the test is over.
        system->set_input(&input);
        systemGo->AddComponent<StandaloneInputModule>();
        canvas = MakeCanvas();
    }
    // Anchors and pivot are all at the lower left, so pos is the box's corner measured from its
    // parent's corner: {100, 100} with {100, 50} covers x 100 to 200 and y 100 to 150. The Image
    // gives the pointer something to hit.
    GameObject* Box(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* go = MakeRect(name, parent, {0, 0}, {0, 0}, pos, size, {0, 0});
        go->AddComponent<Image>();
        return go;
    }
    void MoveTo(Vector2 p) {
        engine::Input::SetMousePosition(p);
        Step();
    }
    void Press() {
        engine::Input::SetMouseButton(0, true);
        Step();
    }
    void Release() {
        engine::Input::SetMouseButton(0, false);
        Step();
    }

    BaseInput input;
    GameObject* systemGo = nullptr;
    EventSystem* system = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(InputModuleTest, ClickSequence) {
    GameObject* button = Box("Button", canvas, {100, 100}, {100, 50});
    auto* target = button->AddComponent<PressTarget>();
    MoveTo({150, 120});
    Press();
    Release();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"Button.enter", "Button.down", "Button.up", "Button.click"}));
    EXPECT_EQ(target->lastClickCount, 1);
    Press();
    Release();
    EXPECT_EQ(target->lastClickCount, 2) << "a second press within 0.3 s counts up";
    EXPECT_TRUE(system->IsPointerOverGameObject(PointerInputModule::kMouseLeftId));

    // A press and release between two frames is still a click.
    engine::Input::SetMouseButton(0, true);
    engine::Input::SetMouseButton(0, false);
    Step();
    // Two clicks from before plus this one: a button that is already up again when the frame runs
    // still counts.
    EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "Button.click"), 3);
}

TEST_F(InputModuleTest, ReleasingElsewhereIsNoClick) {
    Box("A", canvas, {100, 100}, {100, 50})->AddComponent<PressTarget>();
    Box("B", canvas, {300, 100}, {100, 50})->AddComponent<PressTarget>();
    MoveTo({150, 120});
    Press();
    // Set without a Step, so the move and the release fall into the same frame. A, where the press
    // began, still gets its up, and only then does the hover pass to B.
    engine::Input::SetMousePosition({350, 120});
    Release();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.exit", "B.enter"}));
}

TEST_F(InputModuleTest, EnterAndExitStopAtTheCommonParent) {
    GameObject* panel = Box("Panel", canvas, {0, 0}, {400, 200});
    panel->AddComponent<PressTarget>();
    Box("A", panel, {10, 10}, {100, 100})->AddComponent<PressTarget>();
    Box("B", panel, {200, 10}, {100, 100})->AddComponent<PressTarget>();
    // The four points lie in A, in B, on the bare panel and outside it. Enter goes from child to
    // parent, and passing from A to B leaves the panel alone because it holds both.
    MoveTo({50, 50});
    MoveTo({250, 50});
    MoveTo({350, 150});
    MoveTo({600, 500});
    EXPECT_EQ(g_Log, (std::vector<std::string>{"A.enter", "Panel.enter", "A.exit", "B.enter", "B.exit", "Panel.exit"}));
}

TEST_F(InputModuleTest, DragStartsPastTheThresholdAndTakesThePressAway) {
    GameObject* list = Box("List", canvas, {0, 0}, {400, 400});
    list->AddComponent<DragTarget>();
    GameObject* item = Box("Item", list, {0, 0}, {400, 100});
    item->AddComponent<PressTarget>();
    GameObject* bin = Box("Bin", canvas, {500, 0}, {100, 100});
    bin->AddComponent<DropTarget>();
    MoveTo({50, 50});
    Press();
    // Item has no drag handler, so the possible drag goes to its parent List, announced already on
    // the press.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"Item.enter", "Item.down", "List.init"}));
    g_Log.clear();
    MoveTo({50, 57});
    EXPECT_TRUE(g_Log.empty()) << "7 pixels are below the 10-pixel threshold";
    // This step is only 5 pixels; the distance counts from the press at y = 50, which makes 12.
    MoveTo({50, 62});
    // Beginning the drag takes the press back from Item with an early up, so the release below
    // brings no second up and no click.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"List.begin", "Item.up", "List.drag"}));
    g_Log.clear();
    MoveTo({550, 62});
    EXPECT_EQ(g_Log, (std::vector<std::string>{"Item.exit", "List.drag"}));
    g_Log.clear();
    Release();
    // The drop comes before the end, so the target still finds the dragged object.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"Bin.drop:List", "List.end"}));
}

TEST_F(InputModuleTest, TouchPressReleaseAndExit) {
    Box("Button", canvas, {100, 100}, {100, 50})->AddComponent<PressTarget>();
    // Leaves the finger as the only pointer, so the log holds no mouse events.
    engine::Input::SetMousePresent(false);
    engine::Input::BeginTouch(3, {120, 110});
    Step();
    engine::Input::MoveTouch(3, {125, 112});
    Step();
    engine::Input::EndTouch(3);
    Step();
    // The finger moves about 5 pixels, which is still a click. The exit follows because a lifted
    // finger no longer hovers over anything.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"Button.enter", "Button.down", "Button.up", "Button.click", "Button.exit"}));
    Step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputModuleTest, TwoFingersKeepTheirOwnRecords) {
    Box("A", canvas, {0, 0}, {100, 100})->AddComponent<PressTarget>();
    Box("B", canvas, {200, 0}, {100, 100})->AddComponent<PressTarget>();
    engine::Input::SetMousePresent(false);
    engine::Input::BeginTouch(0, {50, 50});
    engine::Input::BeginTouch(1, {250, 50});
    Step();
    engine::Input::EndTouch(1);
    Step();
    // Finger 0 stays down, so A gets no up when finger 1 lifts.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"A.enter", "A.down", "B.enter", "B.down", "B.up", "B.click", "B.exit"}));
}

TEST_F(InputModuleTest, WheelScrollsTheHandlerUnderThePointer) {
    GameObject* view = Box("View", canvas, {0, 0}, {400, 400});
    auto* drag = view->AddComponent<DragTarget>();
    // Row covers the pointer but handles no scroll, so the event climbs to View.
    Box("Row", view, {0, 0}, {400, 50});
    MoveTo({10, 10});
    engine::Input::SetScrollDelta({0, -2});
    Step();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"View.scroll"}));
    EXPECT_EQ(drag->lastDelta, Vector2(0, -2));
    Step();
    EXPECT_EQ(g_Log.size(), 1u) << "the wheel delta lasts one frame";
}

TEST_F(InputModuleTest, HandlerLookupSkipsDisabledComponentsAndAThrowingHandlerIsLogged) {
    GameObject* parent = Box("Parent", canvas, {0, 0}, {400, 400});
    parent->AddComponent<PressTarget>();
    GameObject* child = Box("Child", parent, {0, 0}, {100, 100});
    auto* childTarget = child->AddComponent<PressTarget>();
    childTarget->set_enabled(false);
    // The disabled component does not count, so the search climbs on to the parent.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child), parent);
    childTarget->set_enabled(true);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child), child);

    struct Thrower : public UIBehaviour, public IPointerClickHandler {
        void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    child->AddComponent<Thrower>();
    PointerEventData data(system);
    // Still true although one handler throws: the exception ends in the log, and the other handler
    // on the child has its click. The parent gets none, since Execute does not climb.
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(child, data));
    EXPECT_EQ(g_Log, (std::vector<std::string>{"Child.click"}));
    EXPECT_TRUE(m_Player.log().Contains("boom"));
}

TEST_F(InputModuleTest, DraggingAScrollViewMovesItsContentAndItGlidesOn) {
    GameObject* view = Box("View", canvas, {100, 100}, {200, 200});
    // Hung from the top of the view and 400 units taller than it, so there is room to scroll up.
    GameObject* content = MakeRect("Content", view, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 600}, {0.5f, 1});
    Box("Row", content, {0, 0}, {200, 50})->AddComponent<PressTarget>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->set_content(Rect(content));
    scroll->set_horizontal(false);
    MoveTo({200, 200});
    Press();
    // Moves in steps of 8 pixels, so the second step, at 16, is the first past the threshold.
    for (int i = 1; i <= 6; ++i) MoveTo({200, 200 + 8.0f * static_cast<float>(i)});
    EXPECT_TRUE(scroll->dragging());
    // The drag starts at 16 pixels (past the 10-pixel threshold); the content follows from there.
    EXPECT_FLOAT_EQ(Rect(content)->anchoredPosition().y, 48 - 16);
    Release();
    EXPECT_FALSE(scroll->dragging());
    const float released = Rect(content)->anchoredPosition().y;
    Step(5);
    EXPECT_GT(Rect(content)->anchoredPosition().y, released) << "inertia carries it on";
    EXPECT_GT(scroll->velocity().y, 0);
    EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "Row.click"), 0) << "a drag is no click";
}

// Handlers may keep the records they are sent: every record is owned by a shared_ptr.
class KeepingTarget : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler, public ISelectHandler {
public:
    std::shared_ptr<BaseEventData> down, up, select;
    // shared_from_this needs a record already owned by a shared_ptr; one on the stack would make
    // it throw.
    void OnPointerDown(PointerEventData& e) override { down = e.shared_from_this(); }
    void OnPointerUp(PointerEventData& e) override { up = e.shared_from_this(); }
    void OnSelect(BaseEventData& e) override { select = e.shared_from_this(); }
};

TEST_F(InputModuleTest, SentRecordsAreSharedAndOutliveTheirPointer) {
    GameObject* button = Box("Button", canvas, {100, 100}, {100, 50});
    auto* keep = button->AddComponent<KeepingTarget>();
    engine::Input::BeginTouch(3, {150, 120});
    Step();
    ASSERT_TRUE(keep->down);
    auto* touch = static_cast<PointerEventData*>(keep->down.get());
    EXPECT_EQ(touch->pointerId, 3);
    engine::Input::EndTouch(3);
    Step();
    EXPECT_EQ(keep->up, keep->down) << "one record per pointer";
    Step();
    // The module dropped its record; the handler's copy is still the released pointer's.
    EXPECT_EQ(touch->pointerId, 3);
    // The two owners are keep->down and keep->up, which hold the same record; touch is a raw
    // pointer and does not count.
    EXPECT_EQ(keep->down.use_count(), 2);

    system->SetSelectedGameObject(button);
    ASSERT_TRUE(keep->select) << "a selection made without a record sends a shared one";
    EXPECT_EQ(keep->select->eventSystem(), system);
}

}  // namespace
}  // namespace ui_test
