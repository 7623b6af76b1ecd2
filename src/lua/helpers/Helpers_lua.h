#pragma once

namespace CV::Lua {

// The script helpers' Lua face (VectorUtility, MathUtility, LuaExtensions, the integer value
// types, GameObjectGroup, PassStringUtils).
void RegisterHelpersLua();
// Lets object templates name GameObjectGroup.
void RegisterHelperTypes();

}  // namespace CV::Lua
