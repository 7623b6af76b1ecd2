#pragma once
// A binding's injections as the scripts see them: a table of the template's shape,
//   {objectInjections = {{m_Name = "title", m_Value = obj}, ...},
//    objectArrayInjections = {{m_Name = "items", m_Value = {obj, obj}}, ...},
//    objectMapInjections = {{m_Name = "parts", m_Value = {{m_Name = "a", m_Value = obj}}}, ...}}
#include "engine/lua/Table.h"
#include "luabind/binding/LuaInjection.h"

namespace CV::Lua {

engine::lua::Table InjectionsToLua(const LuaInjectionSets& sets);
// Throws std::invalid_argument naming the entry that is not of that shape.
LuaInjectionSets InjectionsFromLua(const engine::lua::Table& table);

}  // namespace CV::Lua
