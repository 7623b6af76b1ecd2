#pragma once

namespace CV::Lua {

// The binding components and the skeleton graphic for templates, the skeleton data asset
// class, the "Hidden" layer, and the class-table cache's release when the Lua host goes.
// Safe to call more than once.
void RegisterBindingTypes();
// What the scripts reach: LuaBinding (Create, Init, Release, Table, Controller, the asset
// helpers), LuaBindingExtensions, LuaBehaviour, the Lua event types and the scene types
// they hand over. Safe to call more than once.
void RegisterBindingLua();

}  // namespace CV::Lua
