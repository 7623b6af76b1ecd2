/*
 * Runs Lua functions under a handler that adds the traceback, and turns error values into text or
 * a LuaError.
 */
#include "engine/lua/Call.h"

#include "engine/lua/Box.h"
#include "engine/lua/Error.h"
#include "engine/lua/Function.h"

namespace engine::lua {

int Traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (!message) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
            message = lua_tostring(L, -1);
        } else {
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
    }
    // Level 1 leaves this handler out of the trace.
    luaL_traceback(L, L, message, 1);
    return 1;
}

int ProtectedCall(lua_State* L, int nargs, int nresults) {
    int base = lua_gettop(L) - nargs;
    lua_pushcfunction(L, Traceback);
    // The handler goes below the function: with 5 values and 2 arguments, base is 3 and the
    // function moves up to 4.
    lua_insert(L, base);
    int status = lua_pcall(L, nargs, nresults, base);
    lua_remove(L, base);
    return status;
}

std::string ErrorText(lua_State* L, int index) {
    std::size_t size = 0;
    // The type is tested first because lua_tolstring would turn a number into a string in place.
    const char* text = lua_type(L, index) == LUA_TSTRING ? lua_tolstring(L, index, &size) : nullptr;
    if (!text) return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
    return std::string(text, size);
}

namespace detail {

void ThrowUncallable(const Ref& ref) {
    throw LuaError(ref.Core() ? "lua: the function's environment is gone" : "lua: empty function");
}

void ThrowCallError(lua_State* L, int base) {
    std::string message = ErrorText(L, -1);
    // The message is already copied, so the stack can be cut back before the throw.
    lua_settop(L, base);
    throw LuaError(message);
}

}  // namespace detail

const char* ValueTypeName(lua_State* L, int index) {
    if (Box* box = ToBox(L, index)) return box->type->name.c_str();
    return luaL_typename(L, index);
}

}  // namespace engine::lua
