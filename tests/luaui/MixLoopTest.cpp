// The mixed loop list with Lua-bound cells: cell places, the special item and scrolling.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "luaui/LuaListTestSupport.h"
#include "ui/mixloop/MixLoopDataContent.h"

namespace luaui_testing {
namespace {

using CV::MixLoopDataContent;
using CV::MixLoopItem;
using engine::Vector2;
using engine::ui::RectTransform;

RectTransform* RectOf(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

// Cells 60 x 50 in 3 columns, spacing (10, 5), padding left 2, top 4, bottom 6; a 300 high
// viewport; the special item 120 high (or as set).
class MixLoopTest : public LuaListFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Boot("", kModules));
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        viewport = Make("Viewport", canvas, {0.5f, 0.5f}, {200, 300}, {0.5f, 0.5f});
        contentGo = Make("Content", viewport, {0.5f, 1}, {200, 1000}, {0.5f, 1});
        auto* grid = contentGo->AddComponent<engine::ui::GridLayoutGroup>();
        grid->set_cellSize({60, 50});
        grid->set_spacing({10, 5});
        grid->set_padding({2, 0, 4, 6});
        grid->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->set_constraintCount(3);
        grid->set_enabled(false);  // it only supplies the numbers

        GameObject* cell = Make("Cell", contentGo, {0.5f, 0.5f}, {60, 50}, {0.5f, 0.5f});
        cell->SetActive(false);
        cell->AddComponent<engine::ui::CanvasGroup>();
        cell->AddComponent<CV::Lua::LuaBinding>()->set_LuaScriptPath("ui.Cell");
        auto* cellItem = cell->AddComponent<MixLoopItem>();

        panel = Make("Panel", contentGo, {0.5f, 0.5f}, {200, 120}, {0.5f, 0.5f});
        panel->SetActive(false);
        arrow = Make("Arrow", panel, {0.5f, 1}, {10, 10}, {0.5f, 0.5f});

        list = contentGo->AddComponent<MixLoopDataContent>();
        list->set_viewport(RectOf(viewport));
        list->set_itemTemplate(cellItem);
        list->set_specialItem(panel);
        list->set_arrowRt(RectOf(arrow));
        m_System->luaEnv()->Global().Set("list", list);
    }

    GameObject* Make(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pivot) {
        GameObject* go = GameObject::Create<RectTransform>(name);
        go->transform()->SetParent(parent->transform(), false);
        RectOf(go)->SetLayout(anchor, anchor, {0, 0}, size, pivot);
        return go;
    }
    void SetCells(int count) { Run("local d = {} for i = 1, " + std::to_string(count) + " do d[i] = {name = 'c' .. (i - 1)} end list.data = d"); }
    void ScrollTo(float a) {
        RectOf(contentGo)->set_anchoredPosition({0, a});
        list->SetDirty();
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (int i = 0; i < 1000; ++i)
            if (list->GetVisibleItem(i)) out.push_back(i);
        return out;
    }
    static std::vector<int> Range(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
    float Height() const { return RectOf(contentGo)->rect().height(); }

    GameObject* viewport = nullptr;
    GameObject* contentGo = nullptr;
    GameObject* panel = nullptr;
    GameObject* arrow = nullptr;
    MixLoopDataContent* list = nullptr;
};

TEST_F(MixLoopTest, SevenCellsInThreeColumnsTakeThreeRows) {
    SetCells(7);
    EXPECT_EQ(Height(), 170) << "50 x 3 + 5 x 2 + 4 + 6";
    EXPECT_EQ(Shown(), Range(0, 6));
    // Index 4: row 1, column 1: x = 30 + 2 + 70 = 102, y = -(25 + 4 + 55) = -84.
    EXPECT_EQ(list->GetItemDataPosByCurrAnchor(4), Vector2(102, -84));
    EXPECT_EQ(RectOf(list->GetVisibleItem(4)->gameObject())->anchoredPosition(), Vector2(2, 1));
    EXPECT_NE(Calls().find("update c4 5"), std::string::npos) << Calls();
    SetCells(0);
    EXPECT_EQ(Height(), 5) << "pt + pb - sy";
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MixLoopTest, TheSpecialItemOpensUnderARowAndPushesTheRowsBelow) {
    SetCells(9);
    const Vector2 before2 = list->GetItemDataPosByCurrAnchor(2);
    const Vector2 before6 = list->GetItemDataPosByCurrAnchor(6);
    list->OnSpecialItemStageChanged(4);
    EXPECT_TRUE(list->isShowingSpecialItem());
    EXPECT_EQ(Height(), 170 + 125) << "grows by the panel and a spacing";
    EXPECT_EQ(list->GetItemDataPosByCurrAnchor(2), before2) << "rows 0 and 1 stay";
    EXPECT_EQ(list->GetItemDataPosByCurrAnchor(6), Vector2(before6.x, before6.y - 125));
    EXPECT_EQ(RectOf(list->GetVisibleItem(6)->gameObject())->anchoredPosition().y, list->GetItemDataPos(6).y);
    // Panel centre one spacing below row 1: -84 - 5 - 60 - 25 = -174 top-relative.
    EXPECT_EQ(RectOf(panel)->anchoredPosition().y, -174 + Height() * 0.5f);
    EXPECT_EQ(arrow->transform()->position().x, list->GetVisibleItem(4)->transform()->position().x);
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), static_cast<int>(contentGo->transform()->childCount()) - 1);

    list->OnSpecialItemStageChanged(4);
    EXPECT_EQ(Height(), 295) << "the same index again changes nothing";
    list->OnSpecialItemStageChanged(-1);
    EXPECT_FALSE(list->isShowingSpecialItem());
    EXPECT_EQ(Height(), 170);
    EXPECT_EQ(list->GetItemDataPosByCurrAnchor(6), before6);
    EXPECT_EQ(RectOf(list->GetVisibleItem(6)->gameObject())->anchoredPosition().y, list->GetItemDataPos(6).y);
}

TEST_F(MixLoopTest, NewDataClosesThePanelAndRefillsFromThePool) {
    SetCells(9);
    list->OnSpecialItemStageChanged(1);
    const int pooled = list->pooledCount() + list->visibleCount();
    ClearCalls();
    SetCells(6);
    EXPECT_FALSE(list->isShowingSpecialItem());
    EXPECT_EQ(list->followIndex(), -1);
    EXPECT_EQ(Shown(), Range(0, 5));
    EXPECT_EQ(list->pooledCount() + list->visibleCount(), pooled) << "no new cells";
    EXPECT_EQ(Calls().find("ctor"), std::string::npos);
}

TEST_F(MixLoopTest, ScrolledPastTheOpenPanelEveryVisibleRowIsShown) {
    SetCells(60);
    list->OnSpecialItemStageChanged(3);  // under row 1
    ScrollTo(400);
    // Rows 4 to 11 reach into the scope (one row pitch beyond the viewport); row 5 is the
    // first row inside the viewport.
    EXPECT_EQ(Shown(), Range(12, 35));
    ScrollTo(380);
    EXPECT_EQ(Shown(), Range(9, 35)) << "row 3 ends 344 below the top, inside the scope from 325";
    ScrollTo(500);
    EXPECT_EQ(Shown().front(), 15);
}

TEST_F(MixLoopTest, UnderAPanelTallerThanTheViewportTheRowBelowIsShown) {
    RectOf(panel)->set_sizeDelta({200, 500});
    SetCells(60);
    list->OnSpecialItemStageChanged(3);
    ScrollTo(300);
    EXPECT_EQ(Shown(), Range(6, 8)) << "row 2 starts 509 below the top, inside the scope";
}

TEST_F(MixLoopTest, AScopeTopInASpacingGapStillShowsTheRowsBelow) {
    SetCells(60);
    // Scope top at 55 - a; a = 111 puts it at 56, inside the gap after row 0 (4..54, gap to 59).
    ScrollTo(111);
    EXPECT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().front(), 3);
}

TEST_F(MixLoopTest, AFailingUpdateGoesToTheCallerAndLaterLayoutsStillWork) {
    Run("failing = true");
    EXPECT_THROW(SetCells(6), std::exception);
    Run("failing = false");
    list->SetDirty();
    EXPECT_EQ(Shown(), Range(0, 5));
    EXPECT_NE(Calls().find("update c5 6"), std::string::npos) << Calls();
}

TEST_F(MixLoopTest, AScrollOfItsViewLaysTheCellsOut) {
    auto* scroll = viewport->AddComponent<engine::ui::ScrollRect>();
    scroll->set_content(RectOf(contentGo));
    list->set_scrollRect(scroll);
    SetCells(60);
    RectOf(contentGo)->set_anchoredPosition({0, 400});
    scroll->onValueChanged().Invoke({0, 0});
    EXPECT_EQ(Shown().front(), 18) << "row 6 ends 384 below the top, inside the scope from 345";
}

TEST_F(MixLoopTest, ScriptsReachTheListByName) {
    Run("list.data = { {name = 'x'}, {name = 'y'} }; list:OnSpecialItemStageChanged(0)");
    EXPECT_TRUE(Eval<bool>("list.isShowingSpecialItem"));
    Run("list:SetDirty(); list.OnItemGenerated:AddListener(function() end, {})");
    EXPECT_EQ(Eval<float>("list.SpecialItemHeight"), 120);
}

}  // namespace
}  // namespace luaui_testing
