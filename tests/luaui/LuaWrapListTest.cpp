// The Lua list contents and items through real bindings and real Lua.
#include "engine/ui/LayoutElement.h"
#include "luaui/LuaListTestSupport.h"
#include "luaui/wrap/LuaWrapDataContent.h"
#include "luaui/wrap/LuaWrapDataContentEventHandler.h"
#include "ui/wrap/UIWrapVerticalLayoutGroup.h"

namespace luaui_testing {
namespace {

using namespace CV::Lua;

// With forced expansion off, rows keep their preferred heights, which the size checks below rely
// on.
const char* kGroup = R"({"$type": "CV.UIWrapVerticalLayoutGroup", "m_ChildForceExpandHeight": false})";

// Writes two components as JSON: the wrap item, marked "$id" 1 so that the list can refer to it,
// and the binding that names its Lua class. Extra fields are pasted straight after the id, so they
// must begin with a comma.
std::string TableItem(const std::string& script, const std::string& fields = "", const char* type = "CV.Lua.LuaTableWrapItem") {
    return std::string(R"({"$type": ")") + type + R"(", "$id": 1)" + fields + R"(}, {"$type": "CV.Lua.LuaBinding", "m_LuaScriptPath": ")" +
           script + "\"}";
}

class LuaWrapListTest : public LuaListFixture {
protected:
    // A table list with the event handler; `list` and `handler` are Lua globals.
    LuaTableWrapDataContent* MakeTableList(const std::string& item) {
        // The "$ref" 1 resolves to the item component that TableItem marked with "$id" 1. The
        // handler sits on the same object as the list, and both are looked up there below.
        BuildScreen(std::string(kGroup) + R"(, {"$type": "CV.Lua.LuaTableWrapDataContent", "m_UIWrapItem": {"$ref": 1}},
                    {"$type": "CV.Lua.LuaWrapDataContentEventHandler"})",
                    item);
        auto* list = content()->GetComponent<LuaTableWrapDataContent>();
        m_System->luaEnv()->Global().Set("list", list);
        m_System->luaEnv()->Global().Set("handler", content()->GetComponent<LuaWrapDataContentEventHandler>());
        return list;
    }
};

// Lua counts entries from 1 while an item's Index counts from 0, so position 3 holds Index 2.
// Positions 0 and 4 lie just outside three entries and give nil.
TEST_F(LuaWrapListTest, EntriesReachTheUpdateFunctionAtTheirLuaPosition) {
    ASSERT_TRUE(Boot("", kModules));
    auto* list = MakeTableList(TableItem("ui.Cell"));
    Run("list.data = { {name = 'a'}, {name = 'b'}, {name = 'c'} }");
    m_Player.Step();
    // Searched for and not compared, because the log also holds the constructor and activation
    // calls.
    EXPECT_NE(Calls().find("update a 1"), std::string::npos) << Calls();
    EXPECT_EQ(Eval<int>("list:GetItemByIndex(1).Index"), 0);
    EXPECT_EQ(Eval<int>("list:GetItemByIndex(3).Index"), 2);
    EXPECT_TRUE(Eval<bool>("list:GetItemByIndex(0) == nil"));
    EXPECT_TRUE(Eval<bool>("list:GetItemByIndex(4) == nil"));
    EXPECT_EQ(list->Length(), 3);
    EXPECT_EQ(Eval<int>("list.Length"), 3);
}

TEST_F(LuaWrapListTest, AGeneratedItemWakesThenIsHandedOutThenShownThenFilled) {
    ASSERT_TRUE(Boot("", kModules));
    MakeTableList(TableItem("ui.Cell"));
    // The handler receives the item's Lua table. Index is still nil at that moment, so a listener
    // can prepare the item but cannot yet ask which entry it will show.
    Run("handler.OnItemGenerated:AddListener(function(t, item) log('generated', item.Index == nil) end, {})");
    ClearCalls();
    Run("list.data = { {name = 'a'} }");
    m_Player.Step();
    // The template's own table comes first: the layout asked it for a size.
    EXPECT_EQ(Calls(), "ctor,ctor,generated true,active true,update a 1");
}

// Uses the class without functions. Each missing callback has to be skipped without an error.
TEST_F(LuaWrapListTest, MissingFunctionsGiveZeroSizesAndQuietShows) {
    ASSERT_TRUE(Boot("", kModules));
    auto* list = MakeTableList(TableItem("ui.Quiet"));
    // The h is there to be ignored: without getPreferHeight nothing reads it.
    Run("list.data = { {name = 'a', h = 70} }");
    m_Player.Step();
    ASSERT_TRUE(list->uiWrapItem());
    // Zero high, the item touches the viewport's top edge and stays hidden until asked for.
    EXPECT_TRUE(Eval<bool>("list:GetItemByIndex(1) == nil"));
    ASSERT_TRUE(list->Show(0, false));
    // The values start at 1, so the zeros checked below must have been written by GetSizes.
    float min = 1, preferred = 1, flexible = 1;
    list->GetSizes(0, 1, min, preferred, flexible);
    EXPECT_EQ(preferred, 0) << "no getPreferHeight";
    EXPECT_EQ(min, 0);
    EXPECT_EQ(Eval<int>("list:GetItemByIndex(1).Index"), 0) << "the position moves without an update function";
    EXPECT_EQ(Calls(), "");
}

// One height has a fraction, to show that it is not rounded on its way from Lua to the layout. The
// total is 70 + 30.5 = 100.5, which a float holds exactly, so plain equality works.
TEST_F(LuaWrapListTest, PreferredHeightsComeFromTheLuaClass) {
    ASSERT_TRUE(Boot("", kModules));
    auto* list = MakeTableList(TableItem("ui.Cell"));
    Run("list.data = { {name = 'a', h = 70}, {name = 'b', h = 30.5} }");
    m_Player.Step();
    auto* group = content()->GetComponent<CV::UIWrapVerticalLayoutGroup>();
    EXPECT_EQ(group->preferredHeight(), 100.5f);
    EXPECT_EQ(group->childArray()[1].rect.height(), 30.5f);
    EXPECT_EQ(list->GetItemRectTransform(1)->sizeDelta().y, 30.5f);
}

// A stored m_MethodName replaces the default onItemUpdate. Cell offers both functions, so calling
// the wrong one, or both, would show in the log.
TEST_F(LuaWrapListTest, AnOlderStoredUpdateNameCallsThatFunctionOnly) {
    ASSERT_TRUE(Boot("", kModules));
    MakeTableList(TableItem("ui.Cell", R"(, "m_MethodName": "fill")"));
    Run("list.data = { {name = 'a'} }");
    m_Player.Step();
    EXPECT_NE(Calls().find("fill a 1"), std::string::npos) << Calls();
    EXPECT_EQ(Calls().find("update"), std::string::npos) << Calls();
    EXPECT_EQ(Eval<std::string>("list:GetItemByIndex(1).ItemUpdate"), "fill");
}

// Scrolls by one row to watch an item being released and reused, then checks the variant that also
// drives a layout element.
TEST_F(LuaWrapListTest, ReleasingAnItemTellsItsTableAndAHiddenElementTakesNoRoom) {
    ASSERT_TRUE(Boot("", kModules));
    BuildScreen(std::string(kGroup) + R"(, {"$type": "CV.Lua.LuaTableWrapDataContent", "m_UIWrapItem": {"$ref": 1}})",
                TableItem("ui.Cell", "", "CV.Lua.LuaTableWrapItemWithElement") +
                    R"(, {"$type": "engine.ui.LayoutElement", "m_PreferredHeight": 50})");
    auto* list = content()->GetComponent<LuaTableWrapDataContent>();
    m_System->luaEnv()->Global().Set("list", list);
    // Twenty rows of 50 are 1000 high in a viewport of 300, so rows 1 to 6 fill it and the rest
    // have to wait for scrolling.
    Run("local d = {} for i = 1, 20 do d[i] = {name = 'e' .. i, h = 50} end list.data = d");
    m_Player.Step();
    auto* item = dynamic_cast<LuaTableWrapItemWithElement*>(list->GetItemByIndex(1));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->layoutElement()) << "the element is a companion";
    EXPECT_FALSE(item->layoutElement()->ignoreLayout());
    // Cleared before an idle frame and not after it, so the expected text also shows that a frame
    // without changes calls nothing.
    ClearCalls();
    m_Player.Step();
    // Moving the content up by 50 pushes row 1 out at the top and brings row 7 in at the bottom.
    // No "ctor" follows, since the freed item is used again and no new one is made.
    dynamic_cast<engine::ui::RectTransform*>(content()->transform())->set_anchoredPosition({0, 50});
    m_Player.Step();
    EXPECT_EQ(Calls(), "active false,active true,update e7 7") << "the released item came back for the entering entry";
    m_System->luaEnv()->Global().Set("item", item);
    // Show and Hide are called directly here. Hiding must make the layout skip the element, and
    // showing must let it count again.
    Run("item:Show()");
    EXPECT_FALSE(Eval<bool>("item.layoutElement.ignoreLayout"));
    Run("item:Hide()");
    EXPECT_TRUE(Eval<bool>("item.layoutElement.ignoreLayout"));
}

TEST_F(LuaWrapListTest, IntegerAndStringListsHandTheValuesOver) {
    ASSERT_TRUE(Boot("", kModules));
    BuildScreen(std::string(kGroup) + R"(, {"$type": "CV.Lua.LuaIntWrapDataContent", "m_UIWrapItem": {"$ref": 1}})",
                R"({"$type": "CV.Lua.LuaIntWrapItem", "$id": 1}, {"$type": "CV.Lua.LuaBinding", "m_LuaScriptPath": "ui.Cell"})");
    m_System->luaEnv()->Global().Set("ints", content()->GetComponent<LuaIntWrapDataContent>());
    // The entries are plain numbers, so Cell logs the value itself where a table would give its
    // name.
    Run("ints.data = {5, 6}");
    m_Player.Step();
    EXPECT_NE(Calls().find("update 5 1"), std::string::npos) << Calls();
    EXPECT_NE(Calls().find("update 6 2"), std::string::npos) << Calls();
    EXPECT_THROW(Run("ints.data = {'x'}"), std::exception) << "a string is no integer entry";
    // The rejected assignment leaves the earlier two entries in place.
    EXPECT_EQ(content()->GetComponent<LuaIntWrapDataContent>()->Length(), 2);
}

TEST_F(LuaWrapListTest, AGeneratedItemWithoutBindingIsIgnored) {
    ASSERT_TRUE(Boot("", kModules));
    MakeTableList(TableItem("ui.Cell"));
    Run("handler.OnItemGenerated:AddListener(function() log('generated') end, {})");
    GameObject* bare = GameObject::Create<engine::ui::RectTransform>("Bare");
    // A wrap item written purely in C++, on an object without a Lua binding, so there is no table
    // to hand to the listener.
    struct BareItem final : CV::UIWrapItem<int> {
        void SetData(const int&, int) override {}
    };
    auto* item = bare->AddComponent<BareItem>();
    // The handler is called directly, as the list would after generating an item. The null that
    // follows must be ignored in the same way.
    content()->GetComponent<LuaWrapDataContentEventHandler>()->OnWrapItemGenerated(item);
    content()->GetComponent<LuaWrapDataContentEventHandler>()->OnWrapItemGenerated(nullptr);
    EXPECT_EQ(Calls(), "");
}

// An error in one item's update must not stop the list from showing the others.
TEST_F(LuaWrapListTest, AFailingUpdateIsLoggedAndTheListGoesOn) {
    ASSERT_TRUE(Boot("", kModules));
    MakeTableList(TableItem("ui.Cell"));
    // The global makes Cell raise an error before it logs, so no "update" line appears while it is
    // set.
    Run("failing = true; list.data = { {name = 'a'}, {name = 'b'} }");
    m_Player.Step();
    EXPECT_TRUE(m_Player.log().Contains("update failed"));
    EXPECT_EQ(Eval<int>("list:GetItemByIndex(2).Index"), 1) << "both items are shown";
    // The data has not changed, so the list must be marked dirty before it runs the updates again.
    Run("failing = false; list:SetDirty()");
    m_Player.Step();
    EXPECT_NE(Calls().find("update b 2"), std::string::npos) << Calls();
}

}  // namespace
}  // namespace luaui_testing
