#pragma once

namespace CV::Lua {

// The Lua list contents, items and the item-generated handler, for object templates.
void RegisterLuaUiTypes();
// Their faces to the scripts; after the binding layer's scene types.
void RegisterLuaUiLua();

}  // namespace CV::Lua
