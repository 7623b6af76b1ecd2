/*
 * Names the item types that the Lua lists create and adds a variant that works with layout groups.
 * The macro makes one class per data type over LuaWrapItem, supplying just the type name and a
 * CopyFrom that copies the stored function names. The variant builds on the table item and extends
 * Show and Hide.
 */
#pragma once
// The concrete Lua list items over integers, strings and Lua tables.
#include <cstdint>
#include <string>

#include "engine/ui/LayoutElement.h"
#include "luaui/wrap/LuaWrapItem.h"

namespace CV::Lua {

// The classes are not final, since the layout variant derives from one of them. The clone map goes
// unused: the copied fields are plain strings with no references to translate.
#define CV_LUA_WRAP_ITEM(Name, Base)                                                                  \
    class Name : public Base {                                                                        \
    public:                                                                                           \
        static constexpr const char* kTypeName = "CV.Lua." #Name;                                     \
        const char* GetTypeName() const override { return kTypeName; }                                \
        void CopyFrom(const Name& source, const engine::content::CloneMap&) { CopyFields(source); } \
    };

CV_LUA_WRAP_ITEM(LuaIntWrapItem, LuaWrapItem<std::int32_t>)
CV_LUA_WRAP_ITEM(LuaStringWrapItem, LuaWrapItem<std::string>)
CV_LUA_WRAP_ITEM(LuaTableWrapItem, LuaWrapItem<LuaTable>)

#undef CV_LUA_WRAP_ITEM

// A table item with a layout element: a pooled item takes no room in a layout group.
class LuaTableWrapItemWithElement final : public LuaTableWrapItem {
public:
    using RequiredComponents = engine::RequireComponent<LuaBinding, engine::ui::LayoutElement>;
    // Hides the name inherited from the table item, so the variant registers and reports under its
    // own.
    static constexpr const char* kTypeName = "CV.Lua.LuaTableWrapItemWithElement";
    const char* GetTypeName() const override { return kTypeName; }

    engine::ui::LayoutElement* layoutElement() {
        if (!m_LayoutElement) m_LayoutElement = engine::ObjRef<engine::ui::LayoutElement>(GetComponent<engine::ui::LayoutElement>());
        return m_LayoutElement.Get();
    }
    void Show() override {
        // The item is shown and the script notified before the element rejoins the layout, so the
        // script's function still sees ignoreLayout at its old value.
        LuaTableWrapItem::Show();
        if (engine::ui::LayoutElement* element = layoutElement()) element->set_ignoreLayout(false);
    }
    void Hide() override {
        LuaTableWrapItem::Hide();
        if (engine::ui::LayoutElement* element = layoutElement()) element->set_ignoreLayout(true);
    }
    // The cached element is not copied; the clone finds its own on first use.
    void CopyFrom(const LuaTableWrapItemWithElement& source, const engine::content::CloneMap&) { CopyFields(source); }

private:
    engine::ObjRef<engine::ui::LayoutElement> m_LayoutElement;
};

}  // namespace CV::Lua
