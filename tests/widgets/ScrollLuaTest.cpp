// The scroll components with real Lua: centre snapping over a Lua recycled list, the two
// relays' 1-based events, the scripts' faces and the template readers.
#include <cmath>

#include "camera/input/StandaloneFallbackInputModule.h"
#include "engine/input/Input.h"
#include "engine/ui/BaseInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLua.h"
#include "luaui/LuaListTestSupport.h"
#include "luaui/events/LuaEventHandlers.h"
#include "luaui/wrap/LuaWrapDataContent.h"
#include "luaui/wrap/LuaWrapItems.h"
#include "widgets/WidgetTypes.h"
#include "widgets/scroll/FrameRateScroll.h"
#include "widgets/scroll/LoopSnapToCenter.h"
#include "widgets/scroll/NestedScroll.h"
#include "widgets/scroll/PageSwiper.h"
#include "widgets/scroll/ScrollLuaEvents.h"
#include "widgets/scroll/ScrollRectPinching.h"
#include "widgets/scroll/ScrollViewExtra.h"

namespace scroll_test {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using Extra = ScrollViewExtra::ScrollViewExtra;

// The script behind each card: a table that is its own __index, with an onItemUpdate that does
// nothing. The key has to match the m_LuaScriptPath in the card template, or the binding would not
// find it.
const std::map<std::string, std::string> kCard = {{"ui.Card", "local C = {} C.__index = C function C.onItemUpdate(self, e, i) end return C"}};

// A 750 x 300 horizontal scroll view at (25, 100) over a recycled list of 200-wide cards,
// 10 apart after a left padding of 20; the card template lies outside the content.
const char* kScreen = R"({"name": "Canvas", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "engine.ui.Canvas"},
    {"$type": "engine.ui.GraphicRaycaster"}],
  "children": [
    {"name": "Scroll", "components": [
        {"$type": "engine.ui.RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
         "m_AnchoredPosition": [25, 100], "m_SizeDelta": [750, 300]},
        {"$type": "engine.ui.Image"},
        {"$type": "engine.ui.ScrollRect", "m_Content": {"$ref": 3}, "m_Viewport": {"$ref": 2}, "m_Vertical": false},
        {"$type": "ScrollViewExtra.ScrollViewExtra", "isSnap": true, "isScale": true}],
     "children": [{"name": "Viewport", "components": [{"$type": "engine.ui.RectTransform", "$id": 2, "m_AnchorMin": [0, 0],
         "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0], "m_Pivot": [0, 1]}],
       "children": [{"name": "Content", "components": [
           {"$type": "engine.ui.RectTransform", "$id": 3, "m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1], "m_Pivot": [0, 1],
            "m_SizeDelta": [2130, 300]},
           {"$type": "CV.UIWrapHorizontalLayoutGroup", "m_Spacing": 10, "m_Padding": {"m_Left": 20}, "m_Optimize": true,
            "m_Size": 200, "m_ChildForceExpandWidth": false},
           {"$type": "CV.Lua.LuaTableWrapDataContent", "m_UIWrapItem": {"$ref": 1}}]}]}]},
    {"name": "Card", "active": false, "components": [{"$type": "engine.ui.RectTransform", "m_SizeDelta": [200, 300]},
        {"$type": "engine.ui.CanvasGroup"}, {"$type": "CV.Lua.LuaTableWrapItem", "$id": 1},
        {"$type": "CV.Lua.LuaBinding", "m_LuaScriptPath": "ui.Card"}]}]})";

// Runs the scroll components in a scene together with a live Lua environment. A test calls Boot
// first, builds objects from a JSON template or by hand, and lets Lua listeners write to a log. It
// then drives the components by touches, C++ calls or Lua chunks, and compares positions with the
// log that Calls returns as entries joined by commas. ClearCalls starts a fresh log, so that
// earlier events do not count towards a later step.
class ScrollLuaTest : public luaui_testing::LuaListFixture {
protected:
    // The types are registered before any template is built, since a template finds its components
    // by their $type names. Input is shared by the whole process, so it is reset here and again in
    // the destructor.
    ScrollLuaTest() {
        engine::ui::RegisterUiLua();
        CV::UILuaEvents::RegisterUILuaEventTypes();
        CV::UILuaEvents::RegisterUILuaEventLua();
        CV::Widgets::RegisterWidgetTypes();
        CV::Widgets::RegisterWidgetLua();
        engine::Input::Reset();
        // Keeps a simulated touch from being seen a second time as a mouse press.
        engine::Input::SetSimulateMouseWithTouches(false);
    }
    ~ScrollLuaTest() override { engine::Input::Reset(); }

    void MakeEventSystem() {
        engine::GameObject* go = engine::GameObject::Create("EventSystem");
        go->AddComponent<engine::ui::EventSystem>()->set_input(&m_Input);
        go->AddComponent<CV::StandaloneFallbackInputModule>();
    }
    engine::GameObject* Build(const std::string& text) {
        std::string error;
        auto source = engine::content::GameObjectTemplate::Parse(text, "Screen", error);
        EXPECT_TRUE(source) << error;
        // A template that does not parse fails the expectation above with its error text and gives
        // null, so a caller has to check before using the result.
        return source ? engine::content::Instantiate(*source) : nullptr;
    }
    // The screen of cards with ten rows; `extra` and its events' listeners in Lua.
    Extra* MakeCards() {
        MakeEventSystem();
        engine::GameObject* root = Build(kScreen);
        m_Scroll = root->transform()->GetChild(0)->gameObject();
        // Goes down from the scroll view to its viewport and on to the content. The card template
        // is the second child of the canvas and is not touched.
        m_Content = dynamic_cast<RectTransform*>(m_Scroll->transform()->GetChild(0)->GetChild(0));
        auto* extra = m_Scroll->GetComponent<Extra>();
        auto env = m_System->luaEnv();
        // As globals, both components can be reached by name from the Lua chunks that the tests
        // run.
        env->Global().Set("list", m_Content->gameObject()->GetComponent<CV::Lua::LuaTableWrapDataContent>());
        env->Global().Set("extra", extra);
        Run("local d = {} for i = 1, 10 do d[i] = {n = i} end list.data = d");
        Run("extra.MoveEnd:AddListener(function(t, i) log('end', i) end, {}) "
            "extra.onMoveToCenter:AddListener(function(t) log('centre') end, {})");
        // Lets the list take up its data and place its cards before a test reads positions or
        // touches the screen.
        m_Player.Step(2);
        return extra;
    }
    // One call is one phase in one frame: b begins, m moves, e ends. The position is ignored for
    // e, so the finger lifts where its last move left it.
    void Touch(char phase, Vector2 p) {
        if (phase == 'b') engine::Input::BeginTouch(0, p);
        if (phase == 'm') engine::Input::MoveTouch(0, p);
        if (phase == 'e') engine::Input::EndTouch(0);
        m_Player.Step();
    }
    // Waits for a snap to finish, for at most 600 frames. The state is None before a move starts
    // as well, so an end entry in the log is required too. If the log still holds one from an
    // earlier move, the state alone keeps the loop waiting.
    bool Settle(Extra* extra) {
        for (int i = 0; i < 600; ++i) {
            if (extra->state() == Extra::State::None && Calls().find("end") != std::string::npos) return true;
            m_Player.Step();
        }
        return false;
    }
    int Count(const std::string& what) {
        // Commas around the log and the search text make only whole entries match, so "end 1" is
        // not found inside "end 10". The search resumes one character further on, because two
        // neighbouring entries share a comma.
        const std::string calls = "," + Calls() + ",";
        int n = 0;
        for (std::size_t at = calls.find("," + what + ","); at != std::string::npos; at = calls.find("," + what + ",", at + 1)) ++n;
        return n;
    }

    engine::ui::BaseInput m_Input;
    engine::GameObject* m_Scroll = nullptr;
    RectTransform* m_Content = nullptr;
};

TEST_F(ScrollLuaTest, AFlingSnapsTheCardNearestTheCentreAndTellsLuaItsRow) {
    ASSERT_TRUE(Boot("", kCard));
    Extra* extra = MakeCards();
    ClearCalls();
    Touch('b', {600, 250});
    // The steps grow from 12 to 50 px, so the finger is still fast when it lifts and the list
    // carries on by inertia.
    for (float x : {588.0f, 560.0f, 520.0f, 470.0f, 420.0f}) Touch('m', {x, 250});
    Touch('e', {420, 250});
    ASSERT_TRUE(Settle(extra)) << Calls();
    const float x = m_Content->anchoredPosition().x;
    // The card centres lie at 120 + 210 r in the content; the snapped one sits at 375.
    const float row = (375 - 120 - x) / 210;
    EXPECT_FLOAT_EQ(row, std::round(row)) << "content at " << x;
    // The finger itself travelled only 180 px, so anything beyond 200 came from the fling.
    EXPECT_LT(x, -200) << "the fling carried the list";
    // Rows count from 0 in the content and from 1 in Lua, hence the added one.
    EXPECT_EQ(Count("end " + std::to_string(static_cast<int>(row) + 1)), 1) << Calls();
    EXPECT_EQ(extra->targetIndex(), static_cast<int>(row) + 1);
    // At the start row 1 is nearest, with its centre at 330. A content position below -200 leaves
    // row 3 or a later one in the middle, so the nearest card changed at least twice.
    EXPECT_GE(Count("centre"), 2) << "the centred card changed on the way";
    const int centred = Count("centre");
    m_Player.Step(10);
    EXPECT_EQ(Count("centre"), centred) << "raised only on a change";
    EXPECT_EQ(Count("end " + std::to_string(static_cast<int>(row) + 1)), 1);
}

TEST_F(ScrollLuaTest, ClickingAnItemGlidesItToTheCentreAndMarkersAreNoTargets) {
    ASSERT_TRUE(Boot("", kCard));
    Extra* extra = MakeCards();
    ClearCalls();
    // Card 3 in Lua is row 2, whose centre is at 120 + 420 = 540. Bringing that to 375 takes the
    // content to -165.
    Run("extra:onClickItem(3, true)");
    EXPECT_EQ(extra->targetPos().x, -165.0f) << "375 - (100 + 20 + 20 + 400)";
    ASSERT_TRUE(Settle(extra));
    EXPECT_EQ(m_Content->anchoredPosition().x, -165.0f);
    EXPECT_EQ(Count("end 3"), 1);
    // Far clicks stay inside the content.
    Run("extra:onClickItem(10, true)");
    // Card 10 has its centre at 2010 and would need -1635. That would pull the content's end
    // inside the view, so the target is held at the last position that still fills it, 750 - 2130
    // = -1380.
    EXPECT_EQ(extra->targetPos().x, -(2130.0f - 750.0f));
    Run("extra:onClickItem(1, false)");
    EXPECT_EQ(extra->state(), Extra::State::None) << "no move asked";

    // A slow nudge from the start: a marker at the centre has no row, so card 2 wins.
    extra->ResetData();
    m_Content->set_anchoredPosition({0, 0});
    m_Player.Step();
    engine::GameObject* marker = engine::GameObject::Create<RectTransform>("Marker");
    marker->transform()->SetParent(m_Content, false);
    auto* markerRect = dynamic_cast<RectTransform*>(marker->transform());
    // With the content at 0 this is the exact middle of the view, nearer than card 2, whose centre
    // is 45 away. The marker carries no list item component, so it must not win.
    markerRect->SetLayout({0, 1}, {0, 1}, {375, -150}, {10, 10}, {0.5f, 0.5f});
    ClearCalls();
    Touch('b', {400, 250});
    // A first move of 12 px gets the drag going, and steps of one pixel then leave too little
    // speed for a fling. The content ends at most 17 px from its start, where card 2 is still the
    // nearest card.
    for (float x : {388.0f, 387.0f, 386.0f, 385.0f, 384.0f, 383.0f}) Touch('m', {x, 250});
    Touch('e', {383, 250});
    ASSERT_TRUE(Settle(extra));
    EXPECT_EQ(Count("end 2"), 1) << Calls();
    // Centring card 2 would need +45, which lies before the content's start, so the content stops
    // at 0 while the event still names card 2.
    EXPECT_EQ(m_Content->anchoredPosition().x, 0);
}

TEST_F(ScrollLuaTest, EquallyNearCardsGoToTheEarlierAndTheCentredCardGrows) {
    ASSERT_TRUE(Boot("", kCard));
    Extra* extra = MakeCards();
    extra->onClickItem(1, false);  // prepares without moving
    ASSERT_TRUE(extra->prepared());
    // At -60 the centre lies midway between rows 1 (270) and 2 (480).
    m_Content->set_anchoredPosition({-60, 0});
    // Gives the list a frame to place its cards for the new position before the nearest one is
    // looked for.
    m_Player.Step();
    ClearCalls();
    // The middle of the view is at 435 in the content, and the cards of rows 1 and 2 have their
    // centres at 330 and 540, each 105 away. The earlier row has to win, which Lua sees as "end
    // 2".
    extra->startSnap();
    ASSERT_TRUE(Settle(extra));
    EXPECT_EQ(Count("end 2"), 1) << Calls();
    EXPECT_EQ(m_Content->anchoredPosition().x, 0) << "row 1 wanted +45, held at the content's start";

    Run("extra:onClickItem(3, true)");
    ASSERT_TRUE(Settle(extra));
    m_Player.Step();
    for (int i = 0; i < m_Content->childCount(); ++i) {
        auto* card = m_Content->GetChild(i)->gameObject()->GetComponent<CV::Lua::LuaTableWrapItem>();
        // The content also holds children that are no cards and cards that are switched off, and
        // neither has a scale to check.
        if (!card || !card->gameObject()->activeSelf()) continue;
        // Within 250 of the centre a card grows up to 0.2 more.
        const float d = std::abs(120.0f + 210.0f * static_cast<float>(card->Index()) - 540.0f);
        const float expected = d < 250 ? (1 - d / 250) * 0.2f + 1 : 1.0f;
        EXPECT_NEAR(card->transform()->localScale().x, expected, 1e-4) << "row " << card->Index();
    }
    extra->ResetData();
    // No frame runs after ResetData, so the call itself has to put every child back to scale 1.
    for (int i = 0; i < m_Content->childCount(); ++i) EXPECT_EQ(m_Content->GetChild(i)->localScale(), engine::Vector3::one);
}

TEST_F(ScrollLuaTest, AViewWithoutItsListLayoutSaysSoOnceAndNeverSnaps) {
    ASSERT_TRUE(Boot("", kCard));
    MakeEventSystem();
    // The content here has an ordinary child but neither the list layout nor the list component
    // that snapping works from.
    engine::GameObject* root = Build(R"({"name": "Canvas", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "engine.ui.Canvas"},
        {"$type": "engine.ui.GraphicRaycaster"}], "children": [{"name": "Plain", "components": [
          {"$type": "engine.ui.RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0], "m_SizeDelta": [300, 300]},
          {"$type": "engine.ui.Image"}, {"$type": "engine.ui.ScrollRect", "m_Content": {"$ref": 3}},
          {"$type": "ScrollViewExtra.ScrollViewExtra", "isSnap": true}],
        "children": [{"name": "Content", "components": [{"$type": "engine.ui.RectTransform", "$id": 3, "m_SizeDelta": [900, 300]}],
          "children": [{"name": "A", "components": [{"$type": "engine.ui.RectTransform"}]}]}]}]})");
    auto* extra = root->transform()->GetChild(0)->gameObject()->GetComponent<Extra>();
    // A drag, a click and a direct snap are the three ways into snapping tried here. Each has to
    // give up without changing the state, and together they may log the message only once.
    Touch('b', {100, 100});
    Touch('m', {130, 100});
    Touch('e', {130, 100});
    extra->onClickItem(1, true);
    extra->startSnap();
    m_Player.Step(3);
    EXPECT_FALSE(extra->prepared());
    EXPECT_EQ(extra->state(), Extra::State::None);
    EXPECT_EQ(m_Player.log().Count("Plain: ScrollViewExtra needs"), 1u);
}

TEST_F(ScrollLuaTest, RelaysGiveLuaOneBasedIndexesAndPagesWhileEnabled) {
    ASSERT_TRUE(Boot("", kCard));
    engine::GameObject* go = engine::GameObject::Create<RectTransform>("Carousel");
    engine::GameObject* content = engine::GameObject::Create<RectTransform>("Content");
    content->transform()->SetParent(go->transform(), false);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* item = engine::GameObject::Create<RectTransform>("I");
        item->transform()->SetParent(content->transform(), false);
        item->AddComponent<UIExtension::LoopSnapToCenterItem>();
    }
    // Only the relay is added. The component it listens to has to come with it, as the assertion
    // below checks, and the same goes for the pager's relay.
    auto* loopRelay = go->AddComponent<CV::UILuaEvents::LoopSnapToCenterLuaEventHandler>();
    auto* loop = loopRelay->LoopSnapToCenter();
    ASSERT_TRUE(loop) << "the carousel comes along";
    // The objects are built by hand, so the content that a template would have linked is assigned
    // here, before InitItems needs it.
    loop->m_Content = engine::ObjRef<RectTransform>(dynamic_cast<RectTransform*>(content->transform()));

    engine::GameObject* pagerGo = engine::GameObject::Create<RectTransform>("Pager");
    auto* pageRelay = pagerGo->AddComponent<CV::UILuaEvents::LuaPageSwiperEventHandler>();
    auto* pager = pageRelay->PageSwiper();
    ASSERT_TRUE(pager);
    engine::GameObject* pages = engine::GameObject::Create<RectTransform>("Pages");
    pages->transform()->SetParent(pagerGo->transform(), false);
    pager->set_content(dynamic_cast<RectTransform*>(pages->transform()));

    m_System->luaEnv()->Global().Set("loopRelay", loopRelay);
    m_System->luaEnv()->Global().Set("pageRelay", pageRelay);
    Run("loopRelay.OnSelect:AddListener(function(t, i) log('select', i) end, {}) "
        "pageRelay.OnPageChg:AddListener(function(t, p) log('page', p) end, {})");
    // The carousel counts its items from 0 and the relay adds one, so InitItems(0) reaches Lua as
    // "select 1". The pager already counts from 1, and its pages pass through unchanged.
    loop->InitItems(0);
    loop->MoveToNextGrid(true);
    pager->InitPage(3, 1);
    pager->GoToTargetPage(3);
    // No frame has run since the listeners were added, so the events reach Lua inside the calls
    // that raise them.
    EXPECT_EQ(Calls(), "select 1,select 2,page 1,page 3");

    ClearCalls();
    loopRelay->set_enabled(false);
    pageRelay->set_enabled(false);
    // The carousel still goes on to its third item while the relay is off, and only the message to
    // Lua is missing. The step back at the end therefore reports 2 and not 1.
    loop->MoveToNextGrid(true);
    pager->GoToTargetPage(2);
    EXPECT_EQ(Calls(), "");
    loopRelay->set_enabled(true);
    loopRelay->set_enabled(false);
    // Enabling twice with a disable between them must leave one listener on the carousel. A
    // listener left over from the first time would log the selection twice.
    loopRelay->set_enabled(true);
    loop->MoveToNextGrid(false);
    EXPECT_EQ(Calls(), "select 2") << "one subscription after toggling";
}

TEST_F(ScrollLuaTest, ScriptsDriveTheCarouselPagerAndRoutersByTheirNames) {
    ASSERT_TRUE(Boot("", kCard));
    engine::GameObject* go = engine::GameObject::Create<RectTransform>("Carousel");
    auto* loop = go->AddComponent<UIExtension::LoopSnapToCenter>();
    engine::GameObject* content = engine::GameObject::Create<RectTransform>("Content");
    content->transform()->SetParent(go->transform(), false);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* item = engine::GameObject::Create<RectTransform>("I");
        item->transform()->SetParent(content->transform(), false);
        item->AddComponent<UIExtension::LoopSnapToCenterItem>();
    }
    loop->m_Content = engine::ObjRef<RectTransform>(dynamic_cast<RectTransform*>(content->transform()));
    engine::GameObject* viewGo = engine::GameObject::Create<RectTransform>("View");
    auto* pager = viewGo->AddComponent<UIExtension::PageSwiper>();
    // Pager and carousel share one content object, and the pager moves it last, so the position
    // checked at the end is the pager's.
    pager->set_content(dynamic_cast<RectTransform*>(content->transform()));
    auto env = m_System->luaEnv();
    env->Global().Set("loop", loop);
    env->Global().Set("pager", pager);
    // The same pager handed over as its base class, for the script to compare with what
    // parentScrollRect gives back.
    env->Global().Set("view", static_cast<engine::ui::ScrollRect*>(pager));
    env->Global().Set("viewGo", viewGo);
    env->Global().Set("angledGo", engine::GameObject::Create<RectTransform>("Angled"));
    // These are the components' own events, so the carousel reports its plain 0-based index:
    // InitItems(1) logs "select 1". InitPage(4, 9) asks for a page beyond the last and lands on
    // page 4. The percentThreshold is formatted because 0.2 as a float would otherwise print with
    // its rounding error.
    Run(R"(
        loop.OnSelectItem:Add(function(i) log('select', i) end)
        loop:InitItems(1)
        loop:MoveToItem(2)
        log(loop.CurIdx, loop.Horizontal, loop.CellSize.x, loop.Spacing, loop.Padding.left, loop.Curve:Evaluate(1))
        pager.pageWidth = 500
        pager.OnPageChg:Add(function(p) log('page', p) end)
        pager:InitPage(4, 9)
        log(pager.totalPages, string.format('%.1f', pager.percentThreshold), pager.easing)
        local child = CV.ChildScrollRect.New(viewGo)
        child.threshold = 30
        child.parentScrollRect = view
        log(child.parentScrollRect == view, child.threshold)
        local angled = CV.ScrollRectWithAngle.New(angledGo)
        angled.SecondTarget = viewGo
        log(angled.SecondTarget == viewGo)
    )");
    EXPECT_EQ(Calls(), "select 1,select 2,2 true 100.0 0.0 0 1.0,page 4,4 0.2 0.5,true 30.0,true");
    // Page 4 of pages 500 wide starts three widths in: -(4 - 1) * 500 = -1500.
    EXPECT_NEAR(content->transform()->localPosition().x, -1500, 1e-3);
    // The child was made from Lua with New(viewGo), so finding it here shows that New adds a
    // component to that object and that the script's value reached it.
    EXPECT_EQ(viewGo->GetComponent<CV::ChildScrollRect>()->threshold, 30);
}

TEST_F(ScrollLuaTest, TemplatesCarryEveryComponentsFields) {
    // An $id can name an object or one component, and a $ref anywhere in the tree may point to it:
    // 9 is the root object itself, 5 the scroll view on it. Values are chosen to differ from one
    // field to the next, so a reader that fills the wrong field is noticed.
    engine::GameObject* root = Build(R"({"name": "Root", "$id": 9, "components": [{"$type": "engine.ui.RectTransform"},
        {"$type": "CV.ScrollRectEx", "$id": 5, "m_Horizontal": false, "m_DecelerationRate": 0.5, "isDynamicFrame": false,
         "m_accRate": 1.5, "m_highFrameRate": 90, "m_lowFrameRate": 20}],
      "children": [
        {"name": "Loop", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "UIExtension.LoopSnapToCenter", "m_Horizontal": false,
          "m_CellSize": [80, 40], "m_Spacing": 5, "m_Padding": {"m_Left": 3}, "m_Curve": [[0, 0], [0.5, 1]], "m_Threshold": 30,
          "m_Angle": 20, "m_Duration": 0.5}]},
        {"name": "Pager", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "UIExtension.PageSwiper", "pageWidth": 640,
          "percentThreshold": 0.3, "easing": 0.25, "totalPages": 4, "m_Inertia": false}]},
        {"name": "Zoom", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "CV.ScrollRectPinching", "m_MinScale": [0.5, 0.5, 1],
          "m_MaxScale": [3, 3, 1], "m_MovementType": 2}]},
        {"name": "Route", "components": [{"$type": "engine.ui.RectTransform"},
          {"$type": "CV.ScrollDrag", "vertical_Scrollrect": {"$ref": 5}, "TimeOffset": 0.05, "m_Smoothing": 0.3},
          {"$type": "CV.ChildScrollRect", "parentScrollRect": {"$ref": 5}, "threshold": 25},
          {"$type": "CV.ScrollDragEx", "m_scrollView": {"$ref": 5}, "m_highFrameRate": 120, "m_accRate": 2},
          {"$type": "ScrollViewNevigation", "tweenDuration": 0.4},
          {"$type": "CV.UILuaEvents.LuaPageSwiperEventHandler"}]},
        {"name": "Angle", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "CV.ScrollRectWithAngle", "m_Angle": 30,
          "m_Threshold": 50, "m_SecondTarget": {"$ref": 9}}]}]})");
    ASSERT_TRUE(root);
    // Goes by the order of the children in the text: Loop, Pager, Zoom, Route, Angle. Inserting
    // one in the middle shifts all the checks after it.
    auto child = [&](int i) { return root->transform()->GetChild(i)->gameObject(); };
    auto* ex = root->GetComponent<CV::ScrollRectEx>();
    EXPECT_FALSE(ex->horizontal());
    // This field and the horizontal flag belong to the scroll view's base class, so the derived
    // type's reader has to take in the inherited fields too.
    EXPECT_EQ(ex->decelerationRate(), 0.5f);
    EXPECT_FALSE(ex->isDynamicFrame);
    EXPECT_EQ(ex->m_accRate, 1.5f);
    EXPECT_EQ(ex->highFrameRate(), 90);
    EXPECT_EQ(ex->m_lowFrameRate, 20);
    auto* loop = child(0)->GetComponent<UIExtension::LoopSnapToCenter>();
    EXPECT_FALSE(loop->Horizontal());
    EXPECT_EQ(loop->CellSize(), Vector2(80, 40));
    EXPECT_EQ(loop->Spacing(), 5);
    EXPECT_EQ(loop->Padding().left, 3);
    // Each curve key is a time and a value. The last key here is [0.5, 1], so the curve ends at
    // 0.5.
    EXPECT_EQ(loop->Curve().endTime(), 0.5f);
    EXPECT_EQ(loop->m_Threshold, 30);
    EXPECT_EQ(loop->m_Angle, 20);
    EXPECT_EQ(loop->m_Duration, 0.5f);
    auto* pager = child(1)->GetComponent<UIExtension::PageSwiper>();
    EXPECT_EQ(pager->pageWidth, 640);
    EXPECT_EQ(pager->percentThreshold, 0.3f);
    EXPECT_EQ(pager->easing, 0.25f);
    EXPECT_EQ(pager->totalPages, 4);
    EXPECT_FALSE(pager->inertia());
    // The template gives no movement type for the pager, so Clamped is what the component chooses
    // by itself.
    EXPECT_EQ(pager->movementType(), engine::ui::ScrollRect::MovementType::Clamped);
    auto* zoom = child(2)->GetComponent<CV::ScrollRectPinching>();
    // The limits are read for each axis separately, with z at 1 while x and y are 0.5.
    EXPECT_EQ(zoom->minScale(), engine::Vector3(0.5f, 0.5f, 1));
    EXPECT_EQ(zoom->maxScale(), engine::Vector3(3, 3, 1));
    auto* drag = child(3)->GetComponent<CV::ScrollDrag>();
    // The reference has to resolve to the very component on the root and not to a copy of it.
    EXPECT_EQ(drag->vertical_Scrollrect.Get(), ex);
    EXPECT_EQ(drag->TimeOffset, 0.05f);
    EXPECT_EQ(drag->m_Smoothing, 0.3f);
    EXPECT_EQ(child(3)->GetComponent<CV::ChildScrollRect>()->threshold, 25);
    auto* dragEx = child(3)->GetComponent<CV::ScrollDragEx>();
    EXPECT_EQ(dragEx->scrollView(), ex);
    EXPECT_EQ(dragEx->highFrameRate(), 120);
    EXPECT_EQ(dragEx->m_accRate, 2);
    EXPECT_EQ(child(3)->GetComponent<ScrollViewNevigation>()->tweenDuration, 0.4f);
    EXPECT_TRUE(child(3)->GetComponent<UIExtension::PageSwiper>()) << "the relay's source comes along";
    auto* angle = child(4)->GetComponent<CV::ScrollRectWithAngle>();
    EXPECT_EQ(angle->m_Angle, 30);
    EXPECT_EQ(angle->m_Threshold, 50);
    // The $ref of 9 names an object and not a component, so the target is the root game object
    // itself.
    EXPECT_EQ(angle->SecondTarget(), root);
}

}  // namespace
}  // namespace scroll_test
