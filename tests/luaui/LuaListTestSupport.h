/*
 * Sets up the registrations and the screen that the list tests share, and supplies small Lua cell
 * classes whose calls can be read back from the log. A test passes kModules to Boot, then calls
 * BuildScreen with JSON snippets for the list content and its item template. The parsed template
 * is instantiated, and the content object is kept for later lookups through content().
 */
#pragma once
// A booted Lua host with the list types registered, and screens built from object templates:
// a canvas, a 200 x 300 viewport and a content hanging from its top-left corner.
#include <string>

#include "engine/content/GameObjectTemplate.h"
#include "engine/core/Application.h"
#include "engine/ui/UiComponentTypes.h"
#include "luabind/BindingTestSupport.h"
#include "luaui/LuaUiTypes.h"
#include "ui/UiTypes.h"

namespace luaui_testing {

using namespace binding_testing;
using engine::GameObject;

// Module sources by the name that scripts require. ui.Cell logs its callbacks, so a test can check
// their order. Its height is the entry's h, or 50 for a table without h and for plain values. The
// global failing is nil until a test sets it. ui.Quiet has no functions at all.
inline const std::map<std::string, std::string> kModules = {
    {"ui.Cell", R"(
local Cell = {}
Cell.__index = Cell
function Cell.ctor(self) log('ctor') end
function Cell.onItemUpdate(self, entry, position)
    if failing then error('update failed') end
    log('update', type(entry) == 'table' and entry.name or entry, position)
end
function Cell.onItemActiveChange(self, active) log('active', active) end
function Cell.getPreferHeight(self, entry) return type(entry) == 'table' and entry.h or 50 end
function Cell.fill(self, entry, position) log('fill', entry.name, position) end
return Cell
)"},
    {"ui.Quiet", "local Q = {} Q.__index = Q return Q"},
};

class LuaListFixture : public BindingFixture {
protected:
    LuaListFixture() {
        engine::ui::RegisterUiComponentTypes();
        CV::UISystem::RegisterUiTypes();
        CV::UISystem::RegisterUiLua();
        CV::Lua::RegisterLuaUiTypes();
        CV::Lua::RegisterLuaUiLua();
        engine::Screen::SetResolution(800, 600);
    }
    ~LuaListFixture() override { engine::Screen::SetResolution(1080, 1920); }

    // A canvas holding a viewport whose child "Content" carries `content` and whose item
    // template child "Item" carries `item` (the item component takes "$id": 1).
    GameObject* BuildScreen(const std::string& contentComponents, const std::string& itemComponents,
                       const std::string& extraContentChildren = "") {
        // The snippets are pasted in as they stand. The first two follow a comma, so neither may
        // be empty, and extra children must begin with a comma of their own.
        const std::string text = R"({"name": "Canvas", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "engine.ui.Canvas"}],
  "children": [{"name": "Viewport", "components": [{"$type": "engine.ui.RectTransform", "m_SizeDelta": [200, 300]}],
    "children": [{"name": "Content", "components": [
        {"$type": "engine.ui.RectTransform", "m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1], "m_Pivot": [0, 1], "m_SizeDelta": [200, 1000]},
        )" + contentComponents + R"(],
      "children": [{"name": "Item", "active": false, "components": [
        {"$type": "engine.ui.RectTransform", "m_SizeDelta": [200, 50]}, {"$type": "engine.ui.CanvasGroup"}, )" +
                                 itemComponents + "]}" + extraContentChildren + "]}]}]}";
        std::string error;
        auto source = engine::content::GameObjectTemplate::Parse(text, "ListScreen", error);
        EXPECT_TRUE(source) << error;
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded above and the caller gets null.
        if (!source) return nullptr;
        GameObject* root = engine::content::Instantiate(*source);
        // Found by position, Canvas to Viewport to Content, so each must stay the first child of
        // its parent.
        m_Content = root->transform()->GetChild(0)->GetChild(0)->gameObject();
        return root;
    }
    GameObject* content() const { return m_Content; }

    GameObject* m_Content = nullptr;
};

}  // namespace luaui_testing
