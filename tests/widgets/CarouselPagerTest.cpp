// The endless carousel and the pager, their events and their moves through real touches.
#include <vector>

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "widgets/scroll/LoopSnapToCenter.h"
#include "widgets/scroll/PageSwiper.h"
#include "widgets/scroll/ScrollViewExtra.h"
#include "ScrollTestSupport.h"

namespace scroll_test {
namespace {

using UIExtension::LoopSnapToCenter;
using UIExtension::LoopSnapToCenterItem;
using UIExtension::PageSwiper;

class CarouselTest : public ScrollFixture {
protected:
    // n marked items (and one unmarked child) under a 600 x 300 content at (100, 100).
    LoopSnapToCenter* MakeCarousel(int n, bool horizontal = true, bool enable = true) {
        GameObject* go = MakeRect("Carousel", m_Canvas, {0, 0}, {0, 0}, {100, 100}, {600, 300}, {0, 0});
        go->AddComponent<Image>();
        GameObject* content = MakeRect("Content", go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300});
        for (int i = 0; i < n; ++i) MakeRect("Item" + std::to_string(i), content)->AddComponent<LoopSnapToCenterItem>();
        // Carries no item marker, so it must not turn up among the slots.
        MakeRect("Decoration", content);
        // Inactive while it is being set up; otherwise adding the component would enable it before
        // it has a content and a direction.
        go->SetActive(false);
        auto* carousel = go->AddComponent<LoopSnapToCenter>();
        carousel->m_Content = engine::ObjRef<RectTransform>(Rect(content));
        carousel->m_Horizontal = horizontal;
        carousel->OnSelectItem().Add(engine::Delegate<void(int)>([this](int i) { m_Selected.push_back(i); }));
        if (enable) go->SetActive(true);
        return carousel;
    }
    std::vector<int> SlotData(const LoopSnapToCenter& c) {
        std::vector<int> out;
        for (const auto& slot : c.GridDatas()) out.push_back(slot.DataIdx);
        return out;
    }
    // Indexed by data index, not by slot; the index must be in range.
    static RectTransform* Item(const LoopSnapToCenter& c, int dataIndex) { return c.m_Items[static_cast<std::size_t>(dataIndex)].Get(); }
    // Every item sits on the slot that shows it.
    void ExpectOnSlots(const LoopSnapToCenter& c) {
        for (const auto& slot : c.GridDatas()) EXPECT_EQ(Item(c, slot.DataIdx)->anchoredPosition(), slot.Position) << slot.DataIdx;
    }
    std::vector<int> m_Selected;
};

// The middle slot is n / 2, and slot k shows item (index + k - n / 2), wrapped around n. With 4
// items and index 3, slot 0 shows 3 + 0 - 2 = 1, giving 1 2 3 0. An index outside the data, such
// as 7 or -6, falls back to item n / 2.
TEST_F(CarouselTest, InitialLayoutCentresTheAskedItem) {
    const struct {
        int n, index;
        bool horizontal;
        std::vector<int> slots;
        int centre;
    } cases[] = {
        {5, -1, true, {0, 1, 2, 3, 4}, 2},
        {5, 7, true, {0, 1, 2, 3, 4}, 2},
        {5, 0, true, {3, 4, 0, 1, 2}, 0},
        {4, 0, true, {2, 3, 0, 1}, 0},
        {4, 3, true, {1, 2, 3, 0}, 3},
        {4, -6, true, {0, 1, 2, 3}, 2},
        {5, -1, false, {0, 1, 2, 3, 4}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " items, index " + std::to_string(c.index));
        m_Selected.clear();
        auto* carousel = MakeCarousel(c.n, c.horizontal);
        // Enabling has already laid the items out without this spacing, so InitItems must run
        // again. It is also why only the last selection is checked.
        carousel->m_Spacing = 10;
        carousel->InitItems(c.index);
        EXPECT_EQ(SlotData(*carousel), c.slots);
        EXPECT_EQ(m_Selected.back(), c.centre);
        EXPECT_EQ(carousel->CurIdx(), c.centre);
        for (const auto& slot : carousel->GridDatas()) {
            // The pitch is the item's 100 plus the spacing of 10, counted from the middle slot. In
            // a vertical carousel the later slots lie higher, since y grows upward.
            const float at = 110.0f * static_cast<float>(slot.Id - carousel->m_MidGridId);
            EXPECT_EQ(slot.Position, c.horizontal ? Vector2(at, 0) : Vector2(0, at));
            RectTransform* item = Item(*carousel, slot.DataIdx);
            EXPECT_EQ(item->anchoredPosition(), slot.Position);
            EXPECT_EQ(item->rect().size(), Vector2(100, 100));
            // The layout renames the items to their data index, so "Item3" becomes "3".
            EXPECT_EQ(item->gameObject()->name(), std::to_string(slot.DataIdx));
        }
        // Destroy takes effect with the frame, so the step clears this carousel away before the
        // next one takes the same place.
        engine::Object::Destroy(carousel->gameObject());
        Step();
    }
}

TEST_F(CarouselTest, EnablingLaysOutFiveItemsAHundredApart) {
    auto* carousel = MakeCarousel(5);
    EXPECT_EQ(m_Selected, std::vector<int>{2});
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) xs.push_back(Item(*carousel, i)->anchoredPosition().x);
    EXPECT_EQ(xs, (std::vector<float>{-200, -100, 0, 100, 200}));
}

// Both the distance along the axis and the angle count. Dividing 60 by cos 30 makes the slanted
// stroke cover 60 along x with about 35 across it, and it turns. The stroke at 45 degrees covers
// about 64 along x, more than the first, and still does nothing.
TEST_F(CarouselTest, SwipesMoveOneSlotWhenLongAndFlatEnough) {
    const struct {
        const char* name;
        bool horizontal;
        float degrees;  // of the swipe, 0 = right
        float length;   // past the begin of the drag
        std::vector<int> selected;
    } cases[] = {
        {"60 to the left, 30 degrees off", true, 210, 60 / 0.8660254f, {3}},
        {"45 along, flat", true, 180, 45, {}},
        {"45 degrees off", true, 225, 90, {}},
        {"to the right moves backward", true, 0, 60, {1}},
        {"vertical: downward moves forward", false, 270, 60, {3}},
        {"vertical: sideways does nothing", false, 0, 80, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* carousel = MakeCarousel(5, c.horizontal);
        // Enabling has just reported item 2, which is no result of the swipe.
        m_Selected.clear();
        // The begin is taken at the first move past the threshold (11 px), the swipe from there.
        Stroke(Ray({400, 250}, c.degrees, {11, 11 + c.length}));
        EXPECT_EQ(m_Selected, c.selected);
        engine::Object::Destroy(carousel->gameObject());
        Step();
    }
}

// A start time of 0 is a valid one and must not be mistaken for "no move running". The assertion
// comes first because the test proves nothing once the clock has advanced.
TEST_F(CarouselTest, AMoveStartedAtTimeZeroAnimatesOntoTheSlots) {
    ASSERT_EQ(engine::Time::time(), 0.0f);
    auto* carousel = MakeCarousel(5);
    carousel->MoveToNextGrid(true);
    EXPECT_TRUE(carousel->moving());
    // The slots take their new items at once; only the positions are animated. Item 0 goes from
    // the first slot to the last and starts at 300, one pitch beyond that slot's 200, so it slides
    // in from outside instead of crossing the view.
    EXPECT_EQ(SlotData(*carousel), (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(Item(*carousel, 0)->anchoredPosition(), Vector2(300, 0)) << "the wrapped item waits beyond the end";
    Step(2);
    const float mid = Item(*carousel, 3)->anchoredPosition().x;
    EXPECT_LT(mid, 100);
    EXPECT_GT(mid, 0) << "the item after the centre is on its way in";
    Step(30);
    EXPECT_FALSE(carousel->moving());
    ExpectOnSlots(*carousel);
    EXPECT_EQ(carousel->CurIdx(), 3);
    // The wrapped item, not the centred one, ends up as the last child.
    EXPECT_EQ(carousel->m_Content->GetChild(carousel->m_Content->childCount() - 1)->gameObject(), Item(*carousel, 0)->gameObject()) << "drawn last";
}

// Each call moves by one slot only, even if the item is further away, and calls made during a
// running move still count. From 0 1 2 3 4, asking for 4 goes forward and centres 3; item 1 is
// then in slot 0, so the next call goes back and centres 2; the unknown 9 goes back once more and
// centres 1.
TEST_F(CarouselTest, MoveToItemStepsTowardsItAndOneItemNeverMoves) {
    auto* carousel = MakeCarousel(5);
    m_Selected.clear();
    carousel->MoveToItem(4);  // after the centre: forward
    carousel->MoveToItem(1);  // before the centre now (slots 1 2 3 4 0)
    carousel->MoveToItem(9);  // shown nowhere: backward
    EXPECT_EQ(m_Selected, (std::vector<int>{3, 2, 1}));
    carousel->MoveToItem(1);  // already centred
    EXPECT_EQ(m_Selected.size(), 3u);
    Step(30);
    ExpectOnSlots(*carousel);

    auto* single = MakeCarousel(1);
    EXPECT_EQ(m_Selected.back(), 0);
    // Both carousels report into m_Selected, so an unchanged size shows that neither of them
    // moved.
    const std::size_t raised = m_Selected.size();
    single->MoveToNextGrid(true);
    single->MoveToNextGrid(false);
    Stroke(Ray({400, 250}, 180, {11, 100}));
    EXPECT_EQ(m_Selected.size(), raised);
    EXPECT_FALSE(single->moving());

    // No items means no slots, and neither call may index or wrap by a count of zero.
    auto* empty = MakeCarousel(0);
    empty->MoveToNextGrid(true);
    empty->MoveToItem(0);
    EXPECT_TRUE(empty->GridDatas().empty());
}

// The stroke covers 89 past the begin of the drag, enough to turn a resting carousel. Unlike a
// direct call, the end of a drag is dropped while a move is running.
TEST_F(CarouselTest, AnEndOfDragDuringAMoveIsIgnored) {
    auto* carousel = MakeCarousel(5);
    carousel->MoveToNextGrid(true);
    m_Selected.clear();
    Stroke(Ray({400, 250}, 180, {11, 100}));
    EXPECT_TRUE(m_Selected.empty());
}

class PagerTest : public ScrollFixture {
protected:
    // pageWidth 750, `pages` pages of 750 with a spacing of 20 between them.
    PageSwiper* MakePager(int pages, float spacing = 20) {
        auto* pager = MakeView<PageSwiper>("Pager", {25, 100}, {750, 400}, {750.0f * pages + spacing * (pages - 1), 400}, true, false);
        auto* layout = pager->content()->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
        layout->set_spacing(spacing);
        pager->OnPageChg().Add(engine::Delegate<void(int)>([this](int p) { m_Pages.push_back(p); }));
        // One frame lets the view start and lay out its content before InitPage sets the first
        // page.
        Step();
        pager->InitPage(pages, 1);
        // Drops whatever the setup reported, so tests see only their own page changes.
        m_Pages.clear();
        return pager;
    }
    // The limit of 120 frames turns a glide that never ends into a failed check instead of a hang.
    void Settle(PageSwiper* pager) {
        for (int i = 0; i < 120 && pager->isMoving(); ++i) Step();
    }
    // Falls as the page number rises, because the content moves to the left.
    float X(PageSwiper* pager) { return pager->content()->localPosition().x; }
    std::vector<int> m_Pages;
};

TEST_F(PagerTest, SwipesTurnOnePagePastTheThresholdAndSpringBackOtherwise) {
    const struct {
        const char* name;
        int startPage;
        float swipe;  // negative: to the left
        int page;
        std::vector<int> events;
    } cases[] = {
        {"200 to the left", 1, -200, 2, {2}},
        {"100 to the left springs back", 1, -100, 1, {}},
        {"to the right on the first page", 1, 200, 1, {}},
        {"to the left on the last page", 5, -200, 5, {}},
        {"to the right from page 3", 3, 200, 2, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pager = MakePager(5);
        pager->MoveToTargetPage(c.startPage);
        Settle(pager);
        // Measured after settling on the start page, so the expected position is relative to it.
        // Going from page 3 to page 2 adds 770, and a swipe that springs back must return to this
        // very value.
        const float rest = X(pager);
        m_Pages.clear();
        Stroke({{400, 300}, {400 + c.swipe / 2, 300}, {400 + c.swipe, 300}});
        EXPECT_EQ(pager->currentPage(), c.page);
        EXPECT_EQ(m_Pages, c.events);
        Settle(pager);
        EXPECT_FALSE(pager->isMoving());
        EXPECT_NEAR(X(pager), rest - 770.0f * static_cast<float>(c.page - c.startPage), 1e-3);
        engine::Object::Destroy(pager->gameObject());
        Step();
    }
}

// The page number and its event change when a glide starts, not when it arrives, so currentPage is
// 5 while the content is still on its way. Targets are clamped to 1 and 5.
TEST_F(PagerTest, TargetsAreClampedAndAGlideIgnoresFurtherCalls) {
    auto* pager = MakePager(5);
    const float page1 = X(pager);
    pager->MoveToTargetPage(9);
    EXPECT_EQ(pager->currentPage(), 5);
    EXPECT_TRUE(pager->isMoving());
    pager->MoveToTargetPage(2);
    EXPECT_EQ(pager->currentPage(), 5) << "ignored while gliding";
    // Sixteen frames stop the glide partway along its 4 x 770 = 3080.
    Step(16);
    const float halfway = X(pager);
    EXPECT_LT(halfway, page1);
    EXPECT_GT(halfway, page1 - 4 * 770);
    Settle(pager);
    EXPECT_NEAR(X(pager), page1 - 4 * 770, 1e-3);
    pager->MoveToTargetPage(0);
    EXPECT_EQ(pager->currentPage(), 1);
    Settle(pager);
    EXPECT_NEAR(X(pager), page1, 1e-3);
    // Only two events: the call ignored during the glide reported nothing.
    EXPECT_EQ(m_Pages, (std::vector<int>{5, 1}));
    // A jump moves at once and tells the page too.
    pager->GoToTargetPage(3);
    EXPECT_NEAR(X(pager), page1 - 2 * 770, 1e-3);
    EXPECT_EQ(m_Pages.back(), 3);
}

// A swipe of 300 would turn the page at the normal width. With a width of 0 it must spring back
// and leave page and events alone.
TEST_F(PagerTest, NoPageWidthSpringsBackAndNoEasingEndsTheGlideAtOnce) {
    auto* pager = MakePager(5);
    pager->pageWidth = 0;
    const float rest = X(pager);
    Stroke({{400, 300}, {300, 300}, {100, 300}});
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_TRUE(m_Pages.empty());
    Settle(pager);
    EXPECT_NEAR(X(pager), rest, 1e-3);

    pager->pageWidth = 750;
    pager->easing = 0;
    pager->MoveToTargetPage(2);
    // Checked without a frame in between: with no easing the glide is over before the call
    // returns.
    EXPECT_FALSE(pager->isMoving());
    EXPECT_NEAR(X(pager), rest - 770, 1e-3);
    EXPECT_TRUE(std::isfinite(X(pager)));
}

class NavigationTest : public ScrollFixture {};

// The item's middle is at 600 in the content and the view's middle at 200, so the content has to
// shift by 400. It can shift by 1200 - 400 = 800 in all, which makes the normalized x 0.5.
TEST_F(NavigationTest, NavigatingGlidesTheItemToTheMiddleAndLeavesACentredOneAlone) {
    // A 400 x 400 view; its content is 1200 wide and as high as the view.
    GameObject* go = MakeRect("Scroll", m_Canvas, {0, 0}, {0, 0}, {300, 300}, {400, 400});
    GameObject* viewport = MakeRect("Viewport", go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* content = MakeRect("Content", viewport, {0, 1}, {0, 1}, {0, 0}, {1200, 400}, {0, 1});
    GameObject* item = MakeRect("Item", content, {0, 1}, {0, 1}, {600, -200}, {100, 100});
    auto* view = go->AddComponent<engine::ui::ScrollRect>();
    view->set_content(Rect(content));
    view->set_viewport(Rect(viewport));
    auto* nav = go->AddComponent<ScrollViewNevigation>();
    // The component looks up content and viewport when it starts, so it needs this frame, and the
    // object names "Viewport" and "Content" matter.
    Step();
    ASSERT_EQ(nav->content.Get(), Rect(content)) << "found by path at the start";
    ASSERT_EQ(nav->viewport.Get(), Rect(viewport));
    const float y = view->normalizedPosition().y;
    EXPECT_NEAR(view->normalizedPosition().x, 0, 1e-5);
    nav->Nevigate(Rect(item));
    Step(60);
    EXPECT_NEAR(view->normalizedPosition().x, 0.5f, 1e-4);
    EXPECT_EQ(view->normalizedPosition().y, y) << "the axis without room keeps its value";
    const Vector2 centred = ContentPos(view);
    // Navigating to an item that is already centred must not add a second shift.
    nav->Nevigate(Rect(item));
    Step(60);
    EXPECT_NEAR(ContentPos(view).x, centred.x, 1e-3);
}

}  // namespace
}  // namespace scroll_test
