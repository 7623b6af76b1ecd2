// Drag routing between nested scroll views, driven by touches through the input module.
#include "widgets/scroll/NestedScroll.h"
#include "ScrollTestSupport.h"

namespace scroll_test {
namespace {

using namespace CV;

// Plays finger strokes over overlapping scroll views and checks which view's content moved. Most
// tests build their views, step a frame, note the content positions and then stroke; a stroke
// passed false leaves the finger down, so positions are read during the drag and Release ends it.
// The first move of 12 pixels begins a drag, and a later one is long enough to decide who gets it.
// Tests that loop over cases destroy their views and step again, so no view of one row catches the
// touches of the next.
class NestedScrollTest : public ScrollFixture {};

TEST_F(NestedScrollTest, AHorizontalPagerOfVerticalListsHandsEachDragToOneView) {
    const struct {
        const char* name;
        std::vector<Vector2> points;  // from (200, 200); released after the last
        bool pagerMoves, listMoves;
    } cases[] = {
        {"15 pixels move neither view", {{200, 200}, {212, 200}, {215, 200}}, false, false},
        {"sideways past 20 pixels: the pager", {{200, 200}, {188, 200}, {160, 200}, {140, 200}}, true, false},
        {"up past 20 pixels: the list", {{200, 200}, {200, 212}, {200, 240}, {200, 260}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The content is four times as wide as the view but no taller, while the list below is
        // only taller than its view, so each can move along one axis.
        auto* pager = MakeView<engine::ui::ScrollRect>("Pager", {50, 50}, {400, 400}, {1600, 400}, true, false);
        // The first page, inside the pager's content.
        auto* list = MakeView<ChildScrollRect2>("List", {0, 0}, {400, 400}, {400, 2000}, false, true, pager->content()->gameObject());
        list->parentScrollRect = engine::ObjRef<engine::ui::ScrollRect>(pager);
        // Without inertia, only the finger moves the contents.
        pager->set_inertia(false);
        list->set_inertia(false);
        Step();
        const Vector2 pager0 = ContentPos(pager), list0 = ContentPos(list);
        Stroke(c.points, false);
        EXPECT_EQ(ContentPos(pager) != pager0, c.pagerMoves);
        EXPECT_EQ(ContentPos(list) != list0, c.listMoves);
        Release();
        // The list lives inside the pager's content and goes with it.
        engine::Object::Destroy(pager->gameObject());
        Step();
    }
}

TEST_F(NestedScrollTest, TheEventThatCrossesTheThresholdMovesNothing) {
    auto* pager = MakeView<engine::ui::ScrollRect>("Pager", {50, 50}, {400, 400}, {1600, 400}, true, false);
    // The list is not given the pager's content as its parent here; parentScrollRect alone links
    // the two.
    auto* list = MakeView<ChildScrollRect2>("List", {50, 50}, {400, 400}, {400, 2000}, false, true);
    list->parentScrollRect = engine::ObjRef<engine::ui::ScrollRect>(pager);
    Step();
    const Vector2 pager0 = ContentPos(pager);
    // The last move is 22 pixels from the begin, over the limit of 20. That event only settles the
    // direction.
    Stroke({{300, 200}, {288, 200}, {266, 200}}, false);  // begin at 288, crossing at 266
    EXPECT_EQ(ContentPos(pager), pager0);
    // The direction has been checked and the drag goes to the parent.
    EXPECT_TRUE(list->m_isCheckDisptach && list->m_isDispatchParent);
    MoveTo({250, 200});
    // 250 - 288 = -38. Had the pager's drag started at the crossing, 266, it would stand at -16.
    EXPECT_FLOAT_EQ(ContentPos(pager).x, pager0.x - 38) << "the pager's drag started at the begin, 288";
    Release();
}

TEST_F(NestedScrollTest, ChildHandsOverAlongItsParentsAxisOnlyAndAParentWithoutAxesKeepsNothing) {
    const struct {
        const char* name;
        bool parentHorizontal, parentVertical;
        // The second point begins the drag; the later ones go far enough past it to give a
        // direction.
        std::vector<Vector2> points;
        bool parentMoves;
    } cases[] = {
        {"horizontal parent, sideways", true, false, {{200, 200}, {188, 200}, {170, 200}, {150, 200}}, true},
        {"horizontal parent, upwards", true, false, {{200, 200}, {200, 212}, {200, 240}, {200, 260}}, false},
        {"vertical parent, upwards", false, true, {{200, 200}, {200, 212}, {200, 240}, {200, 260}}, true},
        {"parent with neither axis", false, false, {{200, 200}, {188, 200}, {150, 200}, {120, 260}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = MakeView<engine::ui::ScrollRect>("Parent", {50, 50}, {400, 400}, {1600, 1600}, c.parentHorizontal, c.parentVertical);
        // Unrestricted movement has no bounds to clamp to or spring back from, so a changed
        // position can only come from the drag.
        parent->set_movementType(engine::ui::ScrollRect::MovementType::Unrestricted);
        GameObject* child = MakeRect("Child", m_Canvas, {0, 0}, {0, 0}, {100, 100}, {300, 300}, {0, 0});
        // Gives the child something for the touch to hit; the router only hears events that land
        // on its object.
        child->AddComponent<Image>();
        auto* router = child->AddComponent<ChildScrollRect>();
        router->parentScrollRect = engine::ObjRef<engine::ui::ScrollRect>(parent);
        Step();
        const Vector2 before = ContentPos(parent);
        Stroke(c.points, false);
        EXPECT_EQ(ContentPos(parent) != before, c.parentMoves);
        // Holds in the rows where the parent must not move too, because the begin is passed on
        // before the direction is known.
        EXPECT_TRUE(parent->dragging()) << "the parent always hears the begin";
        Release();
        engine::Object::Destroy(parent->gameObject());
        // The child is not inside the parent, so it needs its own destroy.
        engine::Object::Destroy(child);
        Step();
    }
}

TEST_F(NestedScrollTest, AngleDecidesBetweenTheViewAndItsSecondTarget) {
    const struct {
        bool horizontal;
        // Counted from the positive x axis, and both ways along an axis are equal: 160 and 200 are
        // each 20 degrees off horizontal, 260 is 10 off vertical. A horizontal view keeps 30
        // degrees and gives up 60.
        float degrees;
        bool own;
    } cases[] = {
        {true, 30, true}, {true, 160, true}, {true, 60, false}, {true, 200, true},
        {false, 100, true}, {false, 30, false}, {false, 260, true}, {false, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal ? "horizontal " : "vertical ") + std::to_string(c.degrees));
        auto* behind = MakeView<engine::ui::ScrollRect>("Behind", {50, 50}, {500, 500}, {3000, 3000}, true, true);
        behind->set_movementType(engine::ui::ScrollRect::MovementType::Unrestricted);
        auto* view = MakeView<ScrollRectWithAngle>("Angled", {100, 100}, {400, 400}, {3000, 3000}, c.horizontal, !c.horizontal);
        view->set_movementType(engine::ui::ScrollRect::MovementType::Unrestricted);
        // The target is the content, a child of the scroll view behind; the drag still reaches
        // that view. The next test passes the view's own object.
        view->set_SecondTarget(behind->content()->gameObject());
        Step();
        const Vector2 own0 = ContentPos(view), behind0 = ContentPos(behind);
        // Points 12, 40 and 80 pixels out in the row's direction: the first begins the drag, the
        // second decides it and the third moves a view.
        Stroke(Ray({300, 300}, c.degrees, {12, 40, 80}), false);
        EXPECT_EQ(ContentPos(view) != own0, c.own);
        EXPECT_EQ(ContentPos(behind) != behind0, !c.own);
        Release();
        // Neither view may be left dragging, whichever of them took the begin.
        EXPECT_FALSE(view->dragging());
        EXPECT_FALSE(behind->dragging());
        engine::Object::Destroy(behind->gameObject());
        engine::Object::Destroy(view->gameObject());
        Step();
    }
}

TEST_F(NestedScrollTest, ShortDragsAreIgnoredAndALateValidDragHasLostItsBegin) {
    auto* behind = MakeView<engine::ui::ScrollRect>("Behind", {50, 50}, {500, 500}, {3000, 3000}, true, true);
    behind->set_movementType(engine::ui::ScrollRect::MovementType::Unrestricted);
    auto* view = MakeView<ScrollRectWithAngle>("Angled", {100, 100}, {400, 400}, {3000, 3000}, true, false);
    view->set_movementType(engine::ui::ScrollRect::MovementType::Unrestricted);
    view->set_SecondTarget(behind->gameObject());
    Step();
    // Under the square-root of 20 pixels from the begin nothing is decided.
    Stroke({{300, 300}, {312, 300}, {315, 302}}, false);
    // From the begin at (312, 300) the last point is 3 across and 2 up: 9 + 4 = 13 squared pixels,
    // still under 20.
    EXPECT_FALSE(view->m_IsValid);
    EXPECT_TRUE(view->m_BeginDragEventData) << "the begin is still held";
    Release();
    // Steep first: the begin goes behind; turning flat later makes it valid, yet its own
    // begin was spent, so neither view moves from then on.
    Stroke({{300, 300}, {300, 312}, {300, 340}, {300, 360}}, false);
    // Straight up from the begin at (300, 312) is 90 degrees, too steep for a horizontal view.
    ASSERT_FALSE(view->m_IsValid);
    const Vector2 behindAfterSteep = ContentPos(behind);
    EXPECT_NE(behindAfterSteep, Vector2(0, 0));
    // Level with the begin and 100 pixels to its right, so the angle measured from the begin is
    // now 0.
    MoveTo({400, 312});
    EXPECT_TRUE(view->m_IsValid);
    MoveTo({450, 312});
    EXPECT_EQ(ContentPos(view), Vector2(0, 0));
    // Once the drag counts as valid, the view behind gets no more of it and stays where the steep
    // part left it.
    EXPECT_EQ(ContentPos(behind), behindAfterSteep);
    Release();
    EXPECT_TRUE(behind->dragging()) << "the end went to the view itself";
}

TEST_F(NestedScrollTest, ScrollDragSnapsOnePagePerSwipeFromEveryPage) {
    // Four pages of 200 pixels, page n resting at x = -200 * n. A swipe left goes one page up and
    // a swipe right one down; page 3 and page 0 stay put at the ends.
    const struct {
        int from;
        bool left;
        int to;
    } cases[] = {{0, true, 1}, {1, true, 2}, {2, true, 3}, {3, true, 3}, {0, false, 0}, {1, false, 0}, {2, false, 1}, {3, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.left ? " left" : " right"));
        auto* pager = MakeView<engine::ui::ScrollRect>("Pager", {100, 100}, {200, 300}, {800, 300}, true, false);
        auto* list = MakeView<engine::ui::ScrollRect>("List", {100, 100}, {200, 300}, {200, 2000}, false, true);
        auto* drag = list->gameObject()->AddComponent<ScrollDrag>();
        drag->vertical_Scrollrect = engine::ObjRef<engine::ui::ScrollRect>(list);
        drag->horizontal_Scrollrect = engine::ObjRef<engine::ui::ScrollRect>(pager);
        // Sets the starting page directly; from page 2 the content starts at -400.
        pager->content()->set_anchoredPosition({-200.0f * static_cast<float>(c.from), 0});
        Step();
        const float s = c.left ? -1 : 1;
        // This stroke also lifts the finger, and the release starts the snap.
        Stroke({{200, 200}, {200 + 12 * s, 200}, {200 + 24 * s, 200}, {200 + 44 * s, 200}});
        EXPECT_TRUE(drag->isRunUpdate);
        // Capped at 60 frames, so a snap that never finishes fails the next check and does not
        // hang the test.
        for (int i = 0; i < 60 && drag->isRunUpdate; ++i) Step();
        EXPECT_FALSE(drag->isRunUpdate);
        EXPECT_FLOAT_EQ(ContentPos(pager).x, -200.0f * static_cast<float>(c.to));
        // Leftover velocity would carry the pager off the page it has just reached.
        EXPECT_EQ(pager->velocity(), Vector2(0, 0));
        EXPECT_EQ(ContentPos(list).y, 0);
        engine::Object::Destroy(pager->gameObject());
        engine::Object::Destroy(list->gameObject());
        Step();
    }
}

TEST_F(NestedScrollTest, ScrollDragLeavesShortAndVerticalDragsAndANewDragFinishesTheSnap) {
    auto* pager = MakeView<engine::ui::ScrollRect>("Pager", {100, 100}, {200, 300}, {800, 300}, true, false);
    auto* list = MakeView<engine::ui::ScrollRect>("List", {100, 100}, {200, 300}, {200, 2000}, false, true);
    auto* drag = list->gameObject()->AddComponent<ScrollDrag>();
    drag->vertical_Scrollrect = engine::ObjRef<engine::ui::ScrollRect>(list);
    drag->horizontal_Scrollrect = engine::ObjRef<engine::ui::ScrollRect>(pager);
    Step();
    // 10 pixels past the begin is not yet a decision.
    Stroke({{200, 200}, {188, 200}, {178, 200}});
    // The drag begins at 188 and ends at 178, so there is no direction and the release starts no
    // snap.
    EXPECT_FALSE(drag->isRunUpdate);
    EXPECT_EQ(ContentPos(pager).x, 0);
    // Upwards: the list's own.
    Stroke({{200, 200}, {200, 212}, {200, 240}}, false);
    EXPECT_GT(ContentPos(list).y, 0);
    EXPECT_EQ(ContentPos(pager).x, 0);
    Release();
    // Stops any glide left from the upward drag before the next stroke.
    list->StopMovement();
    // A swipe left, then a new drag one frame into the snap: the pager lands on page 1 at once.
    Stroke({{200, 200}, {188, 200}, {176, 201}, {156, 201}});
    ASSERT_TRUE(drag->isRunUpdate);
    Press({200, 200});
    // The 12 pixel move begins the new drag, which ends the running snap by jumping to its target,
    // not by leaving the pager between pages.
    MoveTo({200, 212});
    EXPECT_FALSE(drag->isRunUpdate);
    EXPECT_FLOAT_EQ(ContentPos(pager).x, -200);
    Release();
}

TEST(ScrollDragPageTest, SnapPagesStayWithinThePagesAndAZeroWidthHasOnePage) {
    // -650 / 200 is 3.25 pages in. A left swipe rounds up to 4, held to the last page, 3; a right
    // swipe rounds down to 3.
    EXPECT_EQ(ScrollDrag::SnapPage(-650, 200, 800, true), 3);
    EXPECT_EQ(ScrollDrag::SnapPage(-650, 200, 800, false), 3);
    // Pulled 10 pixels before the first page, rounding down would give -1, which is held at 0.
    EXPECT_EQ(ScrollDrag::SnapPage(10, 200, 800, false), 0);
    // 390 / 200 = 1.95, rounded up to page 2, within the four whole pages.
    EXPECT_EQ(ScrollDrag::SnapPage(-390, 200, 900, true), 2) << "4.5 pages round to 4";
    EXPECT_EQ(ScrollDrag::SnapPage(-1000, 200, 100, true), 0) << "at least one page";
    // A page width of zero cannot be divided by, so the answer is the single page 0.
    EXPECT_EQ(ScrollDrag::SnapPage(-1000, 0, 800, true), 0);
    // The quotients are too large for a float, so the page count stops at 1000000000 and the last
    // page is one less.
    EXPECT_EQ(ScrollDrag::SnapPage(-1e30f, 1e-30f, 1e30f, true), 1000000000 - 1);
}

TEST_F(NestedScrollTest, FitDisableDragTurnsOnOnlyTheAxesWhereTheContentIsLarger) {
    const struct {
        // The view is 300 x 300. Equal sizes turn an axis off, and one pixel more, 301, keeps it
        // on.
        Vector2 content;
        bool horizontal, vertical;
    } cases[] = {{{300, 300}, false, false}, {{301, 300}, true, false}, {{300, 900}, false, true}, {{200, 100}, false, false}};
    for (const auto& c : cases) {
        // Both axes start enabled, so an axis found off was turned off by the component.
        auto* view = MakeView<engine::ui::ScrollRect>("View", {50, 50}, {300, 300}, c.content, true, true);
        view->gameObject()->AddComponent<FitDisableDrag>();
        Step();
        EXPECT_EQ(view->horizontal(), c.horizontal) << c.content.ToString();
        EXPECT_EQ(view->vertical(), c.vertical) << c.content.ToString();
        // Switched on by hand with the sizes unchanged: in the first row the axis goes from off to
        // on and must stay on, as the component does not reapply its result every frame.
        view->set_horizontal(true);
        Step();
        EXPECT_TRUE(view->horizontal()) << "unchanged sizes apply nothing";
        engine::Object::Destroy(view->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace scroll_test
