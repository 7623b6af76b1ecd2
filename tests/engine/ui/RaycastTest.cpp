/*
 * Checks which graphics a pointer position hits and in what order. Each test builds a small canvas
 * tree, then asks the EventSystem for hits through HitNames, which returns object names in the
 * order RaycastAll delivers them, frontmost first. Full-size images overlap at (400, 300), so
 * differences there come from sorting, groups, masks or enabled state rather than geometry.
 */
#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace ui_test {
namespace {

class RaycastTest : public UIFixture {
protected:
    // Default initializers run in declaration order, so systemGo has to stay above system, which
    // is built from it.
    GameObject* systemGo = GameObject::Create("EventSystem");
    EventSystem* system = systemGo->AddComponent<EventSystem>();

    Image* FullImage(GameObject* parent, const std::string& name) {
        GameObject* go = MakeRect(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        return go->AddComponent<Image>();
    }
    // Only the position is filled in, and no frame is stepped, so a change to a component has to
    // show up in the very next call.
    std::vector<std::string> HitNames(Vector2 at) {
        PointerEventData data(system);
        data.position = at;
        std::vector<RaycastResult> results;
        system->RaycastAll(data, results);
        std::vector<std::string> names;
        for (auto& r : results) names.push_back(r.gameObject->name());
        return names;
    }
};

TEST_F(RaycastTest, HigherSortingOrderThenLaterSiblingFirst) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* high = MakeCanvas("High", 5);
    FullImage(low, "low.a");
    FullImage(low, "low.b");
    FullImage(high, "high.a");
    // Order 5 beats order 0, and within the Low canvas the later sibling covers the earlier one,
    // so low.b precedes low.a.
    EXPECT_EQ(HitNames({400, 300}), (std::vector<std::string>{"high.a", "low.b", "low.a"}));
}

TEST_F(RaycastTest, NestedOverrideCanvasSortsAboveItsParent) {
    GameObject* root = MakeCanvas("Root", 1);
    GameObject* panel = MakeRect("Panel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* nested = panel->AddComponent<Canvas>();
    nested->set_overrideSorting(true);
    nested->set_sortingOrder(10);
    panel->AddComponent<GraphicRaycaster>();
    FullImage(panel, "panel.image");
    FullImage(root, "root.image");  // drawn later, but on the lower order
    EXPECT_EQ(HitNames({400, 300}), (std::vector<std::string>{"panel.image", "root.image"}));
    // The override order is compared directly with the root's: 10 beat 1, but 0 loses to it, so
    // the two hits swap.
    nested->set_sortingOrder(0);
    EXPECT_EQ(HitNames({400, 300}), (std::vector<std::string>{"root.image", "panel.image"}));
}

TEST_F(RaycastTest, CanvasGroupsAndRaycastTargetsFilterHits) {
    GameObject* canvas = MakeCanvas();
    Image* back = FullImage(canvas, "back");
    GameObject* layer = MakeRect("Layer", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* front = FullImage(layer, "front");
    auto* group = layer->AddComponent<CanvasGroup>();
    EXPECT_EQ(HitNames({400, 300}).front(), "front");

    // The group sits on the parent layer, so it takes front out of the hits while back, its
    // sibling, stays.
    group->set_blocksRaycasts(false);
    EXPECT_EQ(HitNames({400, 300}), (std::vector<std::string>{"back"}));

    // A group that ignores its parents decides for itself.
    auto* own = front->gameObject()->AddComponent<CanvasGroup>();
    own->set_ignoreParentGroups(true);
    EXPECT_EQ(HitNames({400, 300}).front(), "front");

    // The two images drop out by different filters: back by its own flag, front by the group on
    // its object.
    back->set_raycastTarget(false);
    own->set_blocksRaycasts(false);
    EXPECT_TRUE(HitNames({400, 300}).empty());
}

TEST_F(RaycastTest, OnlyGraphicsUnderThePointerAndInsideMasksCount) {
    GameObject* canvas = MakeCanvas();
    GameObject* maskGo = MakeRect("Mask", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    maskGo->AddComponent<Image>();
    maskGo->AddComponent<Mask>();
    GameObject* big = MakeRect("Big", maskGo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    big->AddComponent<Image>();
    EXPECT_EQ(HitNames({400, 300}), (std::vector<std::string>{"Big", "Mask"}));
    // Big reaches 200 units either side of the centre and Mask only 50, so a point 120 to the
    // right is inside Big but clipped.
    EXPECT_TRUE(HitNames({520, 300}).empty()) << "outside the mask nothing below it is hit";
    // Without the clip Big is hit again; Mask's own image is still too narrow to reach this point.
    maskGo->GetComponent<Mask>()->set_enabled(false);
    EXPECT_EQ(HitNames({520, 300}), (std::vector<std::string>{"Big"}));
    EXPECT_TRUE(HitNames({-5, 300}).empty()) << "off screen";
}

TEST_F(RaycastTest, InactiveAndDisabledGraphicsAreNotHit) {
    GameObject* canvas = MakeCanvas();
    Image* a = FullImage(canvas, "a");
    Image* b = FullImage(canvas, "b");
    a->set_enabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_TRUE(HitNames({400, 300}).empty());
    a->set_enabled(true);
    EXPECT_EQ(HitNames({400, 300}), (std::vector<std::string>{"a"}));
    canvas->GetComponent<GraphicRaycaster>()->set_enabled(false);
    EXPECT_TRUE(HitNames({400, 300}).empty());
}

}  // namespace
}  // namespace ui_test
