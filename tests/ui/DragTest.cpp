// Drag widgets under the real event system: the mouse moves between frames and the input
// module sends begin-drag, drag, drop and end-drag.
#include <string>
#include <vector>

#include "InteractionTestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/BaseInput.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ScrollRect.h"
#include "ui/drag/DragEdgeDetection.h"
#include "ui/drag/Draggable.h"

namespace ui_testing {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

RectTransform* Rect(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

// Takes whatever is dropped on it under itself.
class Tray : public engine::ui::UIBehaviour, public engine::ui::IDropHandler {
public:
    int drops = 0;
    void OnDrop(engine::ui::PointerEventData& e) override {
        ++drops;
        if (GameObject* dropped = e.pointerDrag.Get()) dropped->transform()->SetParent(transform(), true);
    }
};

class DragTest : public InteractionFixture {
protected:
    void SetUp() override {
        engine::Input::SetMousePresent(true);
        systemGo = GameObject::Create("EventSystem");
        systemGo->AddComponent<engine::ui::EventSystem>()->set_input(&input);
        systemGo->AddComponent<engine::ui::StandaloneInputModule>();
        canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::GraphicRaycaster>();
        top = Box("Top", canvas, {0, 0}, {1080, 1920}, false);
        MoveTo({1000, 1800});
    }
    ~DragTest() override {
        engine::Object::DestroyImmediate(systemGo);  // it reads `input`, which goes first
        engine::Input::SetMouseButton(0, false);
        engine::Input::SetMousePosition({0, 0});
    }

    // A rect from the parent's lower-left corner; with `picture` it takes raycasts.
    GameObject* Box(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, bool picture = true) {
        GameObject* go = GameObject::Create<RectTransform>(name);
        go->transform()->SetParent(parent->transform(), false);
        Rect(go)->SetLayout({0, 0}, {0, 0}, pos, size, {0, 0});
        if (picture) go->AddComponent<engine::ui::Image>();
        return go;
    }
    Draggable* Item(GameObject* parent, Vector2 pos, Vector2 size = {100, 100}) {
        GameObject* go = Box("Item", parent, pos, size);
        auto* item = go->AddComponent<Draggable>();
        item->set_draggingParent(Rect(top));
        return item;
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
    static Vector2 World(const Draggable* item) {
        const Vector3 p = item->transform()->position();
        return {p.x, p.y};
    }

    engine::ui::BaseInput input;
    GameObject* systemGo = nullptr;
    GameObject* canvas = nullptr;
    GameObject* top = nullptr;
};

struct ScrollList {
    GameObject* view;
    engine::ui::ScrollRect* scroll;
    GameObject* content;
};

class DragScrollTest : public DragTest {
protected:
    ScrollList MakeList() {
        ScrollList list;
        list.view = Box("View", canvas, {0, 0}, {1080, 400});
        list.content = Box("Content", list.view, {0, 0}, {3000, 400}, false);
        list.scroll = list.view->AddComponent<engine::ui::ScrollRect>();
        list.scroll->set_content(Rect(list.content));
        list.scroll->set_vertical(false);
        return list;
    }
};

TEST_F(DragScrollTest, ThresholdZeroTakesTheGestureAtOnceAndTheListNeverScrolls) {
    ScrollList list = MakeList();
    Draggable* item = Item(list.content, {100, 100});
    Step();
    MoveTo({150, 150});
    Press();
    MoveTo({200, 160});
    EXPECT_TRUE(item->dragging());
    EXPECT_FALSE(list.scroll->dragging());
    EXPECT_EQ(item->transform()->parent(), top->transform());
    // The drag starts past the event system's threshold and follows from there.
    EXPECT_EQ(World(item), Vector2(100, 100));
    MoveTo({400, 300});
    EXPECT_EQ(World(item), Vector2(300, 240));
    EXPECT_EQ(Rect(list.content)->anchoredPosition(), Vector2(0, 0));
    Release();
}

TEST_F(DragScrollTest, ThresholdThirtyScrollsSidewaysUntilThePointerLeavesTheBand) {
    ScrollList list = MakeList();
    Draggable* item = Item(list.content, {100, 100});
    item->set_dragThreshold({0, 30});
    Step();
    MoveTo({150, 150});
    Press();
    MoveTo({100, 150});
    EXPECT_FALSE(item->dragging());
    EXPECT_TRUE(list.scroll->dragging());
    MoveTo({50, 170});
    EXPECT_NEAR(Rect(list.content)->anchoredPosition().x, -50, 1e-3) << "20 pixels off the press row: still the list's";
    EXPECT_FALSE(item->dragging());
    MoveTo({50, 190});
    EXPECT_FALSE(list.scroll->dragging()) << "the list got its end-drag";
    EXPECT_TRUE(item->dragging());
    EXPECT_EQ(item->transform()->parent(), top->transform());
    Release();
}

TEST_F(DragTest, LinkDragsACopyThatIsDestroyedWhenDroppedOnNothing) {
    GameObject* list = Box("List", canvas, {0, 0}, {600, 300}, false);
    Draggable* item = Item(list, {100, 100}, {120, 80});
    item->set_dragMode(DragMode::Link);
    std::vector<std::pair<bool, Draggable*>> ends;
    item->onEndDrag().Add([&](bool attached, Draggable* d) { ends.emplace_back(attached, d); });
    Step();
    MoveTo({150, 150});
    Press();
    MoveTo({250, 170});
    EXPECT_FALSE(item->dragging());
    EXPECT_EQ(item->transform()->parent(), list->transform());
    EXPECT_EQ(World(item), Vector2(100, 100));
    auto copies = top->GetComponentsInChildren<Draggable>();
    ASSERT_EQ(copies.size(), 1u);
    Draggable* copy = copies[0];
    EXPECT_EQ(copy->dragMode(), DragMode::Copy);
    EXPECT_EQ(Rect(copy->gameObject())->sizeDelta(), Vector2(120, 80));
    EXPECT_EQ(World(copy), Vector2(100, 100)) << "made where the item is";
    EXPECT_EQ(&copy->onEndDrag(), &item->onEndDrag()) << "the copy raises the item's events";
    MoveTo({300, 200});
    EXPECT_EQ(World(copy), Vector2(150, 130));
    const engine::ObjRef<Draggable> copyRef(copy);
    Release();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].first);
    EXPECT_EQ(ends[0].second, copy);
    Step();
    EXPECT_EQ(copyRef.Get(), nullptr);
    EXPECT_EQ(item->transform()->parent(), list->transform());
}

TEST_F(DragTest, WithoutADetectionAreaTheFirstStepHidesTheItem) {
    Draggable* item = Item(canvas, {100, 100});
    item->set_detectionHide(true);
    item->set_dropDestroy(false);
    std::vector<bool> seen;
    item->onDetectionChanged().Add([&](bool inside) { seen.push_back(inside); });
    Step();
    MoveTo({150, 150});
    Press();
    MoveTo({250, 150});
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_EQ(item->canvasGroup()->alpha(), 0);
    MoveTo({260, 150});
    EXPECT_EQ(seen.size(), 1u) << "an unchanged value raises nothing";
    Release();
}

TEST_F(DragTest, ADropOnATargetEndsAttachedAndEmptiesTheItemsEvents) {
    BootLua();
    GameObject* trayGo = Box("Tray", canvas, {600, 600}, {200, 200});
    auto* tray = trayGo->AddComponent<Tray>();
    Draggable* item = Item(canvas, {100, 100});
    item->set_dropDestroy(false);
    auto fn = m_Lua->DoString("ends = {}\nreturn function(self, attached, item) ends[#ends + 1] = tostring(attached) .. ':' .. item.gameObject.name end",
                              "probe", engine::lua::Table());
    item->endDragLuaEvent().AddListener(std::move(fn[0]), m_Lua->global());
    auto onDrag = m_Lua->DoString("drags = 0\nreturn function(self, e) if e ~= nil then drags = drags + 1 end end", "probe",
                                  engine::lua::Table());
    item->draggingLuaEvent().AddListener(std::move(onDrag[0]), m_Lua->global());
    int detections = 0;
    item->onDetectionChanged().Add([&](bool) { ++detections; });
    Step();
    MoveTo({150, 150});
    Press();
    MoveTo({170, 150});
    MoveTo({700, 700});
    Release();
    EXPECT_EQ(tray->drops, 1);
    EXPECT_EQ(item->transform()->parent(), trayGo->transform());
    EXPECT_EQ(m_Lua->DoString("return ends[1]", "probe", engine::lua::Table())[0].As<std::string>(), "true:Item");
    EXPECT_EQ(m_Lua->DoString("return drags", "probe", engine::lua::Table())[0].As<int>(), 2) << "the pointer record reached the script";
    EXPECT_TRUE(item->onStartDrag().empty());
    EXPECT_TRUE(item->onDragging().empty());
    EXPECT_TRUE(item->onEndDrag().empty());
    EXPECT_EQ(item->onDetectionChanged().size(), 2u) << "the detection event keeps its listeners";
    EXPECT_TRUE(item->canvasGroup()->blocksRaycasts());

    item->set_dropDestroy(true);
    const engine::ObjRef<Draggable> ref(item);
    Press();
    MoveTo({680, 700});
    MoveTo({300, 300});
    Release();
    Step();
    EXPECT_EQ(ref.Get(), nullptr) << "destroyed after a drop on nothing too";
}

TEST_F(DragTest, AnItemUnderAScaledParentStaysUnderTheFinger) {
    GameObject* scaled = Box("Scaled", canvas, {0, 0}, {500, 500}, false);
    scaled->transform()->set_localScale({2, 2, 1});
    Draggable* item = Item(scaled, {100, 100}, {50, 50});
    item->set_draggingParent(nullptr);
    Step();
    EXPECT_EQ(World(item), Vector2(200, 200));
    MoveTo({220, 220});
    Press();
    MoveTo({240, 220});
    MoveTo({340, 270});
    EXPECT_EQ(item->transform()->parent(), scaled->transform());
    EXPECT_EQ(World(item), Vector2(300, 250)) << "moved as far as the pointer, not twice as far";
    Release();
}

TEST_F(DragTest, AFreeItemMovedByAnythingElseEasesBackFasterFrameByFrame) {
    Draggable* item = Item(canvas, {100, 100});
    Step();
    MoveTo({150, 150});
    Press();
    MoveTo({170, 150});
    MoveTo({200, 150});
    auto* rect = Rect(item->gameObject());
    const Vector2 place = rect->anchoredPosition();
    rect->set_anchoredPosition(place + Vector2(100, 0));
    // From half the way at the start, growing by a tenth each frame.
    for (float remaining : {50.0f, 20.0f, 6.0f}) {
        Step();
        EXPECT_NEAR(rect->anchoredPosition().x - place.x, remaining, 1e-3);
    }
    Release();
}

TEST_F(DragTest, AnItemWithoutACanvasSaysSoAndStays) {
    GameObject* loose = GameObject::Create<RectTransform>("Loose");
    GameObject* go = GameObject::Create<RectTransform>("Orphan");
    go->transform()->SetParent(loose->transform(), false);
    auto* item = go->AddComponent<Draggable>();
    engine::ui::PointerEventData e(nullptr);
    e.position = {10, 10};
    engine::ui::ExecuteEvents::Execute<engine::ui::IBeginDragHandler>(go, e);
    EXPECT_TRUE(m_Player.log().Contains("Draggable Orphan has no canvas"));
    EXPECT_FALSE(item->dragging());
}

TEST_F(DragTest, EdgeDetectionKeepsAPictureInsideItsViewport) {
    GameObject* viewport = Box("Viewport", canvas, {100, 100}, {200, 200});
    GameObject* picture = Box("Picture", viewport, {0, 0}, {100, 100});
    picture->AddComponent<DragEdgeDetection>()->set_viewport(Rect(viewport));
    Step();
    MoveTo({150, 150});
    Press();
    MoveTo({170, 150});
    MoveTo({200, 170});
    EXPECT_EQ(Rect(picture)->anchoredPosition(), Vector2(30, 20));
    MoveTo({320, 150});
    EXPECT_EQ(Rect(picture)->anchoredPosition(), Vector2(100, 0)) << "its right edge on the viewport's";
    Release();
}

}  // namespace
}  // namespace ui_testing
