// The Lua list contents and items as the scripts see them.
#include <optional>
#include <vector>

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "luabind/events/LuaEvent.h"
#include "luaui/LuaUiTypes.h"
#include "luaui/wrap/LuaWrapDataContent.h"
#include "luaui/wrap/LuaWrapDataContentEventHandler.h"

namespace CV::Lua {

namespace {

using engine::lua::Env;

// The element type is taken from what data() points to, so one binder serves the integer, string
// and table contents without being told their types.
template <typename C>
void BindContent(Env& env, const char* name) {
    using T = typename std::remove_cvref_t<decltype(*std::declval<C&>().data())>::value_type;
    env.Class<C>(name)
        .template Base<UIWrapDataContent<>>()
        .Property(
            "data",
            [](const C& c) -> const std::vector<T>& {
                // The getter returns a reference, so the empty list must outlive the call, hence
                // the static. A script therefore reads a content without data as an empty list.
                static const std::vector<T> s_None;
                return c.data() ? *c.data() : s_None;
            },
            [](C& c, std::optional<std::vector<T>> data) {
                // An empty list still goes through set_data; only an absent value clears the
                // content.
                if (data)
                    c.set_data(std::move(*data));
                else
                    c.clear_data();
            })
        .Property("Length", [](const C& c) { return c.Length(); })
        .Property("autoSize", &C::autoSize, [](C& c, bool v) { c.set_autoSize(v); })
        .Method("GetItemByIndex", [](C& c, int index) { return c.GetItemByIndex(index); })
        .Method("SetDirty", [](C& c) { c.SetDirty(); });
}

// Index can be written, while the two events and the binding have getters only: a script can use
// them but not replace them through these properties.
template <typename I>
void BindItem(Env& env, const char* name) {
    env.Class<I>(name)
        .Property("Index", &I::Index, [](I& i, int v) { i.set_Index(v); })
        .Property("ItemUpdate", [](const I& i) { return i.ItemUpdate(); })
        .Property("ItemActiveChange", [](const I& i) { return i.ItemActiveChange(); })
        .Property("LuaBinding", [](I& i) { return i.luaBinding(); });
}

// The order matters for reading the bases: UIWrapDataContent is bound before the contents that
// name it, and LuaTableWrapItem before the item derived from it.
void Bind(Env& env) {
    // Skipped when the environment already knows LayoutElement, so a binding made elsewhere is
    // left as it stands and these three properties are not added to it.
    if (!env.Types().Of<engine::ui::LayoutElement>())
        env.Class<engine::ui::LayoutElement>("engine.ui.LayoutElement")
            .Property("ignoreLayout", &engine::ui::LayoutElement::ignoreLayout,
                      [](engine::ui::LayoutElement& e, bool v) { e.set_ignoreLayout(v); })
            .Property("preferredWidth", &engine::ui::LayoutElement::preferredWidth,
                      [](engine::ui::LayoutElement& e, float v) { e.set_preferredWidth(v); })
            .Property("preferredHeight", &engine::ui::LayoutElement::preferredHeight,
                      [](engine::ui::LayoutElement& e, float v) { e.set_preferredHeight(v); });
    env.Class<UIWrapDataContent<>>("CV.UIWrapDataContent")
        .Property("Length", [](const UIWrapDataContent<>& c) { return c.Length(); })
        .Method("SetDirty", [](UIWrapDataContent<>& c) { c.SetDirty(); });
    BindContent<LuaIntWrapDataContent>(env, LuaIntWrapDataContent::kTypeName);
    BindContent<LuaStringWrapDataContent>(env, LuaStringWrapDataContent::kTypeName);
    BindContent<LuaTableWrapDataContent>(env, LuaTableWrapDataContent::kTypeName);
    BindItem<LuaIntWrapItem>(env, LuaIntWrapItem::kTypeName);
    BindItem<LuaStringWrapItem>(env, LuaStringWrapItem::kTypeName);
    BindItem<LuaTableWrapItem>(env, LuaTableWrapItem::kTypeName);
    // Adds showing, hiding and the layout element; the index, events and binding come from the
    // LuaTableWrapItem base.
    env.Class<LuaTableWrapItemWithElement>(LuaTableWrapItemWithElement::kTypeName)
        .Base<LuaTableWrapItem>()
        .Method("Show", [](LuaTableWrapItemWithElement& i) { i.Show(); })
        .Method("Hide", [](LuaTableWrapItemWithElement& i) { i.Hide(); })
        .Property("layoutElement", [](LuaTableWrapItemWithElement& i) { return i.layoutElement(); });
    // The event is passed as a shared pointer, so the script and the handler can hold the same
    // one. Content has no setter.
    env.Class<LuaWrapDataContentEventHandler>(LuaWrapDataContentEventHandler::kTypeName)
        .Property("OnItemGenerated", &LuaWrapDataContentEventHandler::OnItemGenerated,
                  [](LuaWrapDataContentEventHandler& h, std::shared_ptr<LuaEvent<LuaTable>> e) { h.set_OnItemGenerated(std::move(e)); })
        .Property("Content", [](LuaWrapDataContentEventHandler& h) { return h.Content(); });
}

}  // namespace

// Hands over the function and not an environment; the classes above are bound when Bind is called
// with one.
void RegisterLuaUiLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV::Lua
