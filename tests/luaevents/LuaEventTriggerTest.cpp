// The event trigger with scripted pointer frames through the fallback input module.
#include "engine/content/GameObjectTemplate.h"
#include "engine/ui/ScrollRect.h"
#include "luaevents/LuaEventsTestSupport.h"
#include "luaui/trigger/LuaEventTrigger.h"

namespace luaevents_testing {
namespace {

using CV::Lua::LuaEventTrigger;
using CV::Lua::LuaEventTriggerType;
using Entry = LuaEventTrigger::Entry;

// Puts one trigger on screen and fills it from Lua, the way scripts do.
class LuaEventTriggerTest : public LuaEventsFixture {
protected:
    // Also stores the trigger in the Lua global that AddEntry and the test scripts use, so it must
    // run before them, and a second call redirects them to the newer trigger. Without a parent it
    // needs MakeScreen first.
    LuaEventTrigger* MakeTrigger(const std::string& name = "A", Vector2 pos = {100, 100}, GameObject* parent = nullptr) {
        GameObject* go = Box(name, parent, pos);
        auto* trigger = go->AddComponent<LuaEventTrigger>();
        SetGlobal("trigger", trigger);
        return trigger;
    }
    // Appends an entry of `type` whose listener logs `tag` and the record's pointer x.
    void AddEntry(const char* type, const char* tag) {
        // Reads the list, appends, and assigns the whole list back, so the entry arrives even if
        // the getter hands Lua a copy. A record without a position logs "-" instead of raising an
        // error.
        Run(std::string("local e = CV.Lua.LuaEventTrigger.Entry() e.eventID = CV.Lua.LuaEventTriggerType.") + type +
            " e.callback:AddListener(function(t, d) log('" + tag +
            "', d.position and math.floor(d.position.x) or '-') end, {}) local l = trigger.Triggers l[#l + 1] = e "
            "trigger.Triggers = l");
    }
};

// Two entries share a type, and the one added first wins.
TEST_F(LuaEventTriggerTest, OnlyTheFirstEntryOfATypeRunsOnEveryDrag) {
    ASSERT_TRUE(Boot(""));
    MakeScreen();
    MakeTrigger();
    AddEntry("Drag", "first");
    AddEntry("Drag", "second");
    m_Player.Step();
    ClearCalls();
    // The touch-down logs nothing, and the two moves give one Drag each, at x 170 and 190. The
    // second entry would have logged "second" beside them.
    Frames({{Begin(0, 150, 150)}, {Move(0, 170, 150)}, {Move(0, 190, 150)}, {End(0)}});
    EXPECT_EQ(Calls(), "first 170,first 190");
}

TEST_F(LuaEventTriggerTest, AnEntryWithoutSettingsReactsToClicks) {
    ASSERT_TRUE(Boot(""));
    MakeScreen();
    MakeTrigger();
    // The entry's eventID is left alone, so its default decides which event it reacts to. The
    // assignment replaces the whole list.
    Run("local e = CV.Lua.LuaEventTrigger.Entry() e.callback:AddListener(function(t, d) log('click', d.eligibleForClick) end, {}) "
        "trigger.Triggers = { e }");
    EXPECT_EQ(Eval<int>("trigger.Triggers[1].eventID"), 4);
    EXPECT_TRUE(Eval<bool>("trigger:HasTrigger(CV.Lua.LuaEventTriggerType.PointerClick)"));
    m_Player.Step();
    ClearCalls();
    Frames({{Begin(0, 150, 150)}, {End(0)}});
    EXPECT_EQ(Calls(), "click true");
}

// A trigger tells the event system which handler kinds it has no entry for. The check is pure C++,
// so no Lua system is booted.
TEST_F(LuaEventTriggerTest, ItCanBeIgnoredForEveryKindItHasNoEntryFor) {
    GameObject* go = GameObject::Create("T");
    auto* trigger = go->AddComponent<LuaEventTrigger>();
    // A new entry defaults to PointerClick, so clicks are the one kind with an entry here.
    trigger->Triggers().push_back(std::make_shared<Entry>());
    EXPECT_TRUE(trigger->CanIgnore<IDragHandler>());
    EXPECT_FALSE(trigger->CanIgnore<IPointerClickHandler>());
    EXPECT_TRUE(trigger->CanIgnore<IEventSystemHandler>()) << "outside the table";
    EXPECT_TRUE(trigger->CanIgnore<CV::IPinchHandler>());
    // The table maps the C++ type of a handler interface to its trigger type. A new event kind
    // needs a row there, and this count then has to change with it.
    EXPECT_EQ(LuaEventTrigger::s_TriggerTypeMappings().size(), 21u);
    EXPECT_EQ(LuaEventTrigger::s_TriggerTypeMappings().at(typeid(CV::IEndPinchHandler)), LuaEventTriggerType::EndPinch);
}

// A click-only trigger lies on top of a scroll view. It must let drags through to the view and
// still take clicks itself.
TEST_F(LuaEventTriggerTest, ADragPassesAClickOnlyTriggerToTheScrollViewBehindIt) {
    ASSERT_TRUE(Boot(""));
    MakeScreen();
    GameObject* view = Box("View", nullptr, {300, 100}, {200, 200});
    GameObject* content = GameObject::Create<RectTransform>("Content");
    content->transform()->SetParent(view->transform(), false);
    // Pinned to the top of the view, which spans y 100 to 300, the 600 high content reaches from y
    // 300 down to -300, so there is room to scroll.
    static_cast<RectTransform*>(content->transform())->SetLayout({0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 600}, {0.5f, 1});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->set_content(static_cast<RectTransform*>(content->transform()));
    scroll->set_horizontal(false);
    MakeTrigger("Cell", {0, -150}, content);
    // Replaces the placement made by Box with one measured from the content's top-left corner. The
    // cell's lower edge lies 150 below y 300, so it spans y 150 to 250, and the touches at (400,
    // 200) hit its middle.
    static_cast<RectTransform*>(scroll->content()->GetChild(0))->SetLayout({0, 1}, {0, 1}, {0, -150}, {200, 100}, {0, 0});
    AddEntry("PointerClick", "click");
    m_Player.Step();
    const float before = static_cast<RectTransform*>(content->transform())->anchoredPosition().y;
    ClearCalls();
    // The finger travels 60 upward. The check asks for more than 30, which leaves room for travel
    // used up before the drag is recognised.
    Frames({{Begin(0, 400, 200)}, {Move(0, 400, 230)}, {Move(0, 400, 260)}, {End(0)}});
    EXPECT_GT(static_cast<RectTransform*>(content->transform())->anchoredPosition().y, before + 30) << "the view took the drag";
    EXPECT_EQ(Calls(), "") << "a drag is no click";
    // Ends any leftover motion and puts the content back, so the cell is under (400, 200) again
    // for the click.
    scroll->StopMovement();
    static_cast<RectTransform*>(content->transform())->set_anchoredPosition({0, 0});
    m_Player.Step();
    Frames({{Begin(0, 400, 200)}, {End(0)}});
    EXPECT_EQ(Calls(), "click 400") << "the trigger still takes its clicks";
}

// Two fingers are scripted on one trigger, and each listener logs the fields that tell its record
// type apart.
TEST_F(LuaEventTriggerTest, PinchesReachLuaWithThePinchRecordAndThePotentialPinchWithTheTouch) {
    ASSERT_TRUE(Boot(""));
    MakeScreen();
    MakeTrigger();
    // The small Lua helper sets type and listener in one step. Adding 0.5 before the floor rounds
    // the distance to the nearest whole number.
    Run(R"(
        local function entry(type, fn)
            local e = CV.Lua.LuaEventTrigger.Entry()
            e.eventID = type
            e.callback:AddListener(fn, {})
            return e
        end
        local T = CV.Lua.LuaEventTriggerType
        trigger.Triggers = {
            entry(T.InitializePotentialPinch, function(t, d) log('potential', d.pointerId, d.pinching) end),
            entry(T.BeginPinch, function(t, d) log('begin', #d.touches) end),
            entry(T.Pinch, function(t, d) log('pinch', math.floor(d.pinchDelta.x + 0.5), d.pinchStart.pointerId, d.pinchEnd.pointerId) end),
            entry(T.EndPinch, function(t, d) log('end') end),
        })");
    m_Player.Step();
    ClearCalls();
    Frames({{Begin(0, 120, 150)}, {Begin(1, 180, 150)}, {Move(0, 135, 150)}, {Move(1, 190, 150)}, {End(1)}, {End(0)}});
    // pinchDelta is the current distance between the fingers, not the change since the last frame:
    // 180 - 135 = 45, then 190 - 135 = 55. Each finger announces a potential pinch, but lifting
    // both ends the pinch once.
    EXPECT_EQ(Calls(), "potential 0 false,potential 1 false,begin 2,pinch 45 0 1,pinch 55 0 1,end") << Calls();
}

// Covers the entry list itself: created on first use, read from stored settings, and copied by a
// clone.
TEST_F(LuaEventTriggerTest, TriggersAreMadeOnceAndReadFromTemplates) {
    GameObject* go = GameObject::Create("T");
    auto* trigger = go->AddComponent<LuaEventTrigger>();
    auto& list = trigger->Triggers();
    EXPECT_TRUE(list.empty());
    // Added through the reference from the first call. The later calls must return that same list,
    // or the entry would be lost.
    list.push_back(std::make_shared<Entry>());
    EXPECT_EQ(&trigger->Triggers(), &list);
    EXPECT_EQ(trigger->Triggers().size(), 1u);

    std::string error;
    // The stored type may be a name or a number. Of the four entries, "Drag" is read by name, the
    // empty one falls back to PointerClick, "Sideways" is dropped and 19 becomes Pinch, so three
    // remain in their stored order.
    auto source = engine::content::GameObjectTemplate::Parse(
        R"({"name": "T", "components": [{"$type": "CV.Lua.LuaEventTrigger",
            "m_Delegates": [{"eventID": "Drag", "callback": {}}, {}, {"eventID": "Sideways"}, {"eventID": 19}]}]})",
        "TriggerTemplate", error);
    ASSERT_TRUE(source) << error;
    GameObject* made = engine::content::Instantiate(*source);
    auto* read = made->GetComponent<LuaEventTrigger>();
    ASSERT_NE(read, nullptr);
    std::vector<LuaEventTriggerType> types;
    for (const auto& e : read->Triggers()) types.push_back(e->eventID);
    EXPECT_EQ(types, (std::vector<LuaEventTriggerType>{LuaEventTriggerType::Drag, LuaEventTriggerType::PointerClick,
                                                      LuaEventTriggerType::Pinch}))
        << "the unknown type is logged and skipped";
    GameObject* copy = engine::content::Instantiate(*made);
    auto* copied = copy->GetComponent<LuaEventTrigger>();
    ASSERT_EQ(copied->Triggers().size(), 3u);
    // These are shared pointers, so the comparison is by address. A shared entry would let an edit
    // on the clone change the original.
    EXPECT_NE(copied->Triggers()[0], read->Triggers()[0]) << "a clone owns its entries";
    EXPECT_NE(copied->Triggers()[0]->callback, read->Triggers()[0]->callback);
}

}  // namespace
}  // namespace luaevents_testing
