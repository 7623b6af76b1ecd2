/*
 * Carries out table access for the templates in Table, which push the operands and leave the rest
 * to GetPushed and SetPushed. Access that may run metamethods goes through small C functions under
 * ProtectedCall, so a Lua error comes back as a status and is rethrown as LuaError. Failure paths
 * drop their operands before throwing, which keeps the callers' StackGuard balanced.
 */
#include "engine/lua/Table.h"

#include <cmath>

namespace engine::lua {

namespace {

int GetField(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

int SetField(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

int LengthOf(lua_State* L) {
    lua_len(L, 1);
    return 1;
}

// Cuts the stack to just below `index` before throwing, so the value there and any key or value
// above it are gone.
void RequireTable(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TTABLE) {
        lua_settop(L, index - 1);
        throw LuaError("lua: the value is not a table");
    }
}

}  // namespace

lua_State* Table::StateOrThrow() const {
    lua_State* L = m_Ref.State();
    if (!L) throw LuaError(m_Ref.Core() ? "lua: the table's environment is gone" : "lua: empty table");
    return L;
}

void Table::GetPushed(lua_State* L, bool raw) const {
    int table = lua_gettop(L) - 1;
    RequireTable(L, table);
    if (raw) {
        lua_rawget(L, table);
        lua_remove(L, table);
        return;
    }
    // The insert turns [table, key] into [GetField, table, key], which makes the table argument 1
    // as GetField expects.
    lua_pushcfunction(L, GetField);
    lua_insert(L, table);
    if (ProtectedCall(L, 2, 1) != LUA_OK) {
        std::string message = ErrorText(L, -1);
        lua_pop(L, 1);
        throw LuaError(message);
    }
}

void Table::SetPushed(lua_State* L, bool raw) {
    int table = lua_gettop(L) - 2;
    RequireTable(L, table);
    if (raw) {
        int keyType = lua_type(L, -2);
        // lua_rawset raises a Lua error for these keys, and no protected call surrounds it here.
        if (keyType == LUA_TNIL || (keyType == LUA_TNUMBER && std::isnan(lua_tonumber(L, -2)))) {
            lua_settop(L, table - 1);
            throw LuaError("lua: table index is nil or NaN");
        }
        lua_rawset(L, table);
        lua_pop(L, 1);
        return;
    }
    lua_pushcfunction(L, SetField);
    lua_insert(L, table);
    if (ProtectedCall(L, 3, 0) != LUA_OK) {
        std::string message = ErrorText(L, -1);
        lua_pop(L, 1);
        throw LuaError(message);
    }
}

std::size_t Table::RawLength() const {
    lua_State* L = StateOrThrow();
    StackGuard guard(L);
    m_Ref.Push(L);
    std::size_t n = lua_type(L, -1) == LUA_TTABLE ? lua_rawlen(L, -1) : 0;
    lua_pop(L, 1);
    return n;
}

lua_Integer Table::Length() const {
    lua_State* L = StateOrThrow();
    StackGuard guard(L);
    lua_pushcfunction(L, LengthOf);
    m_Ref.Push(L);
    if (ProtectedCall(L, 1, 1) != LUA_OK) {
        std::string message = ErrorText(L, -1);
        lua_pop(L, 1);
        throw LuaError(message);
    }
    int isInteger = 0;
    // A __len result of 3.0 converts to 3, while 2.5 clears isInteger and ends in the throw below.
    lua_Integer n = lua_tointegerx(L, -1, &isInteger);
    lua_pop(L, 1);
    if (!isInteger) throw LuaError("lua: the length is not an integer");
    return n;
}

void Table::SetMetatable(const Table& metatable) {
    lua_State* L = StateOrThrow();
    StackGuard guard(L);
    m_Ref.Push(L);
    RequireTable(L, lua_gettop(L));
    // An empty `metatable` becomes nil, which removes the current one.
    if (metatable) Stack<Table>::Push(L, metatable);
    else lua_pushnil(L);
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

Table Table::GetMetatable() const {
    lua_State* L = StateOrThrow();
    StackGuard guard(L);
    m_Ref.Push(L);
    // Nothing is pushed when there is no metatable, so only the table itself needs popping.
    if (!lua_getmetatable(L, -1)) {
        lua_pop(L, 1);
        return Table();
    }
    Table metatable(Ref::Pop(L));
    lua_pop(L, 1);
    return metatable;
}

}  // namespace engine::lua
