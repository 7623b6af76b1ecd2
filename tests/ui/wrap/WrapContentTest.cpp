// The recycling list's content: pooling, refills, hook order, sizes and the follow marker.
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "ui/wrap/UIWrapItemFollow.h"
#include "ui/wrap/WrapTestSupport.h"

namespace wrap_testing {
namespace {

using CV::UIWrapVerticalLayoutGroup;

class WrapContentTest : public WrapFixture {
protected:
    // Rows are 50 high both in the data and as the fixed size, so either mode gives the same
    // layout. The viewport of 300 shows rows 0 to 5 at the start.
    UIWrapVerticalLayoutGroup* MakeVertical(int count, bool optimize = false) {
        auto* list = MakeList<UIWrapVerticalLayoutGroup>(Sizes(count, 50));
        list->set_optimize(optimize);
        list->set_size(50);
        list->set_childForceExpandHeight(false);
        return list;
    }
};

TEST_F(WrapContentTest, NoMoreItemsAreMadeThanWereVisibleAtOnce) {
    for (bool optimize : {false, true}) {
        SCOPED_TRACE(optimize ? "fixed size" : "per item");
        // The counter is static and would otherwise carry over from the first mode to the second.
        RecordingItem::s_Created = 0;
        MakeVertical(200, optimize);
        std::size_t most = 0;
        for (int frame = 0; frame < 120; ++frame) {
            // Steps of 37 leave rows cut at both edges: offset 37 shows 37 to 337, which is seven
            // rows instead of six. The last offset, 4403, is still far from the end at 10000.
            Scroll(static_cast<float>(frame) * 37.0f);
            Step();
            most = std::max(most, Shown().size());
        }
        // The template itself is one of the created ones.
        EXPECT_EQ(RecordingItem::s_Created - 1, static_cast<int>(most));
        EXPECT_GE(content->pooledCount(), 0);
        // The next mode builds its own list, so this one is taken down first.
        Object::DestroyImmediate(group);
        Object::DestroyImmediate(content);
        Object::DestroyImmediate(itemTemplate);
        Step();
    }
}

TEST_F(WrapContentTest, ShrinkingTheDataReleasesTheGoneIndexesFirst) {
    // With a height of 250, offset 100 shows 100 to 350, which is rows 2 to 6.
    Rect(viewport)->set_sizeDelta({200, 250});
    MakeVertical(10);
    Scroll(100);
    Step(2);
    ASSERT_EQ(Shown(), Range(2, 6));
    // Serials name the item objects themselves, so the log can be matched after the indexes have
    // changed.
    std::map<int, int> serialOf;
    for (int i = 2; i <= 6; ++i) serialOf[i] = content->GetItemByIndex(i)->serial;
    log.lines.clear();
    content->set_data(Sizes(3, 50));
    Step();
    std::vector<std::string> expected;
    for (int i = 3; i <= 6; ++i) expected.push_back("hide#" + std::to_string(serialOf[i]));
    expected.push_back("set2#" + std::to_string(serialOf[2]));
    // The shrunk list is shorter than the viewport: index 2 stays and is refilled.
    ASSERT_GE(log.lines.size(), expected.size());
    // The first five lines are the four hides, in rising index order, and then the refill of index
    // 2.
    EXPECT_EQ(std::vector<std::string>(log.lines.begin(), log.lines.begin() + 5), expected) << log.Joined();
    // The offset is still 100, so of the three remaining rows only row 2, from 100 to 150, is in
    // view.
    EXPECT_EQ(Shown(), Range(2, 2));
    EXPECT_EQ(content->pooledCount(), 4);
    for (GameObject* child : {contentGo}) {
        int hidden = 0;
        for (engine::Transform* t : child->transform()->children()) {
            auto* group = t->gameObject()->GetComponent<engine::ui::CanvasGroup>();
            // The template is not a pooled item and is left out of the count.
            if (t->gameObject() != itemTemplate && group && group->alpha() == 0 && !group->interactable() && !group->blocksRaycasts()) ++hidden;
        }
        EXPECT_EQ(hidden, 4) << "pooled items are hidden through their canvas groups";
    }
}

TEST_F(WrapContentTest, TheSameDataAgainRefillsEveryShownItem) {
    MakeVertical(10);
    Step(2);
    ASSERT_EQ(Shown(), Range(0, 5));
    log.lines.clear();
    content->set_data(Sizes(10, 50));
    Step();
    int sets = 0;
    for (const auto& line : log.lines) sets += line.rfind("set", 0) == 0 ? 1 : 0;
    // Equal data still counts as new: the six shown items are filled again, one set for each.
    EXPECT_EQ(sets, 6) << log.Joined();
    log.lines.clear();
    Step();
    EXPECT_TRUE(log.lines.empty()) << "a still list fills nothing";
}

TEST_F(WrapContentTest, AReusedItemIsShownThenFilledWithItsNewIndex) {
    MakeVertical(20);
    Step(2);
    const int first = content->GetItemByIndex(0)->serial;
    log.lines.clear();
    Scroll(50);  // index 0 leaves, index 6 enters
    Step();
    // One serial in all three lines: the item released by index 0 is the one that index 6 takes.
    EXPECT_EQ(log.Joined(), "hide#" + std::to_string(first) + ",show#" + std::to_string(first) + ",set6#" + std::to_string(first));
    EXPECT_EQ(content->GetItemByIndex(6)->index(), 6);
    EXPECT_EQ(content->GetItemByIndex(6)->canvasGroup()->alpha(), 1) << "taken again in the same update: still visible";
    EXPECT_TRUE(content->GetItemByIndex(6)->canvasGroup()->blocksRaycasts());
    // A move that brings no index in or out only places what is shown.
    log.lines.clear();
    // Moving sideways leaves the range of shown rows as it was.
    ScrollX(3);
    Step();
    EXPECT_TRUE(log.lines.empty()) << log.Joined();
}

TEST_F(WrapContentTest, EqualPriorityLayoutElementsGiveTheLargerValues) {
    MakeVertical(3);
    auto* a = itemTemplate->AddComponent<engine::ui::LayoutElement>();
    auto* b = itemTemplate->AddComponent<engine::ui::LayoutElement>();
    a->set_minHeight(10);
    a->set_preferredHeight(40);
    a->set_flexibleHeight(0);
    b->set_minHeight(20);
    b->set_preferredHeight(30);
    b->set_flexibleHeight(2);
    float min = 0, preferred = 0, flexible = 0;
    content->GetSizes(0, 1, min, preferred, flexible);
    // The maximum is taken value by value: 20 from b, 40 from a and 2 from b.
    EXPECT_EQ(min, 20);
    EXPECT_EQ(preferred, 40);
    EXPECT_EQ(flexible, 2);
    auto* c = itemTemplate->AddComponent<engine::ui::LayoutElement>();
    c->set_layoutPriority(2);
    c->set_preferredHeight(5);
    content->GetSizes(1, 1, min, preferred, flexible);
    EXPECT_EQ(preferred, 5) << "a higher priority replaces";
    // The higher priority replaces the whole set, so b's minimum of 20 does not show through.
    EXPECT_EQ(min, 0) << "unset values count as 0";
}

TEST_F(WrapContentTest, AThrowingShowHookLeavesTheListUpdatingLater) {
    MakeVertical(20);
    RecordingItem::s_ThrowOnShow = true;
    Step();
    EXPECT_TRUE(m_Player.log().Contains("show hook failed"));
    // The flag is static and has to be cleared, or the frames below would throw as well.
    RecordingItem::s_ThrowOnShow = false;
    Scroll(120);
    Step();
    // Offset 120 shows 120 to 420, so rows 2 and 8 are both cut. Offset 400 ends exactly at 700,
    // so row 14 stays out.
    EXPECT_EQ(Shown(), Range(2, 8)) << "later frames go on showing";
    Scroll(400);
    Step();
    EXPECT_EQ(Shown(), Range(8, 13));
}

TEST_F(WrapContentTest, AnItemDeletedWhileItsGroupChangeWaitsIsSkipped) {
    MakeVertical(20);
    Step();
    auto* first = content->GetItemByIndex(0);
    auto* second = content->GetItemByIndex(1);
    ASSERT_TRUE(first && second);
    {
        // While this guard lives, changes to canvas groups are queued; the end of the block
        // applies them. The first item is destroyed with its change still queued, and the second
        // must get its own regardless.
        CV::UIWrapItem<>::DeferGroupChanges defer;
        content->Release(0);
        content->Release(1);
        EXPECT_EQ(second->canvasGroup()->alpha(), 1) << "waits for the end of the update";
        Object::DestroyImmediate(first->gameObject());
    }
    EXPECT_EQ(second->canvasGroup()->alpha(), 0);
    EXPECT_FALSE(second->canvasGroup()->blocksRaycasts());
}

TEST_F(WrapContentTest, ShowOutsideTheDataAnswersNone) {
    MakeVertical(3);
    // Three items have the indexes 0 to 2, so 3 is just past the end.
    EXPECT_EQ(content->Show(3, false), nullptr);
    EXPECT_EQ(content->Show(-1, true), nullptr);
    EXPECT_NE(content->Show(2, false), nullptr);
}

TEST_F(WrapContentTest, TheFollowMarkerWaitsAtTheEdgesWhileItsItemIsNotShown) {
    auto* scroll = viewport->AddComponent<engine::ui::ScrollRect>();
    scroll->set_content(Rect(contentGo));
    scroll->set_horizontal(false);
    MakeVertical(20);
    // The marker hangs under the viewport, not the content, so scrolling does not carry it along.
    GameObject* marker = MakeRect("Marker", viewport, {0, 0}, {0, 0}, {20, 10}, {0.5f, 0.5f});
    auto* follow = marker->AddComponent<CV::UIWrapItemFollow>();
    follow->set_scrollRect(scroll);
    follow->set_viewRect(Rect(viewport));
    follow->set_wrapDataContent(content);
    follow->set_FollowIndex(15);
    follow->UpdateScrollRectSize();
    // x = 0; z = 0.5 x 10 = 5; y = 200 - 0 - 200 = 0; w = 300 - 5 - 300 = -5.
    EXPECT_EQ(follow->xyBounds(), engine::Vector4(0, 0, 5, -5));
    Step(2);
    follow->UpdateScrollRectChanged();
    // Rows 0 to 5 are shown and index 15 lies after them. The 5 is the third value of the bounds
    // checked above.
    EXPECT_EQ(Rect(marker)->anchoredPosition(), engine::Vector2(0, 5)) << "beyond the shown range: the end edge";
    follow->set_FollowIndex(25);
    follow->UpdateScrollRectChanged();
    EXPECT_EQ(Rect(marker)->anchoredPosition(), engine::Vector2(0, 5)) << "beyond the data: the end edge";
    content->clear_data();
    Step(2);
    follow->set_FollowIndex(0);
    content->set_data(Sizes(20, 50));
    // Twenty rows of 50 end at 1000, so offset 5000 leaves no row in view.
    Scroll(5000);
    Step(2);
    ASSERT_TRUE(Shown().empty());
    follow->UpdateScrollRectChanged();
    // The -5 is the fourth value of the bounds.
    EXPECT_EQ(Rect(marker)->anchoredPosition(), engine::Vector2(0, -5)) << "nothing shown: the start edge";
}

}  // namespace
}  // namespace wrap_testing
