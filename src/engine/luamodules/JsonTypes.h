#pragma once
// What Lua values mean to the JSON codec: the null sentinel and the markers
// that say whether a table is a JSON array or a JSON object.
#include <lua.hpp>

namespace engine::luamodules::json {

// Deepest nesting of arrays and objects that decode and encode accept.
constexpr int kMaxDepth = 200;

enum class TableKind { Unmarked, Array, Object, Invalid };

void PushNull(lua_State* L);
bool IsNull(lua_State* L, int index);

// Pushes the shared metatable whose "__jsontype" is "array" or "object".
void PushMarker(lua_State* L, TableKind kind);

// True when the table has a metatable that is not one of the two markers.
bool HasForeignMetatable(lua_State* L, int index);

// Reads "__jsontype" from the table's metatable without metamethods.
TableKind MarkedKind(lua_State* L, int index);

}  // namespace engine::luamodules::json
