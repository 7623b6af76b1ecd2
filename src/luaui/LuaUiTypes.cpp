/*
 * Registers the Lua list components under the names they declare themselves, so that object
 * templates can refer to them.
 */
#include "luaui/LuaUiTypes.h"

#include "engine/content/ComponentTypes.h"
#include "luaui/wrap/LuaWrapDataContent.h"
#include "luaui/wrap/LuaWrapDataContentEventHandler.h"

namespace CV::Lua {

namespace {

// T must have a kTypeName; that string is the name templates use, so changing it cuts off existing
// data.
template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}

}  // namespace

void RegisterLuaUiTypes() {
    Component<LuaIntWrapDataContent>();
    Component<LuaStringWrapDataContent>();
    Component<LuaTableWrapDataContent>();
    Component<LuaIntWrapItem>();
    Component<LuaStringWrapItem>();
    Component<LuaTableWrapItem>();
    Component<LuaTableWrapItemWithElement>();
    Component<LuaWrapDataContentEventHandler>();
}

}  // namespace CV::Lua
