#include "engine/lua/Sandbox.h"

#include <initializer_list>

namespace engine::lua {

namespace {

// load() that compiles text only, whatever mode the script asks for.
int TextOnlyLoad(lua_State* L) {
    // Keeps the caller's argument count: load treats an explicit nil env differently.
    int n = lua_gettop(L);
    if (n < 2) {
        lua_settop(L, 2);
        n = 2;
    }
    lua_pushliteral(L, "t");
    if (n < 3) {
        n = 3;
    } else {
        lua_replace(L, 3);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

void Remove(lua_State* L, const char* library, std::initializer_list<const char*> names) {
    if (lua_getglobal(L, library) == LUA_TTABLE) {
        for (const char* name : names) {
            lua_pushnil(L);
            lua_setfield(L, -2, name);
        }
    }
    lua_pop(L, 1);
}

void KeepOnly(lua_State* L, const char* library, std::initializer_list<const char*> names) {
    lua_newtable(L);
    if (lua_getglobal(L, library) == LUA_TTABLE) {
        for (const char* name : names) {
            lua_getfield(L, -1, name);
            lua_setfield(L, -3, name);
        }
    }
    lua_pop(L, 1);
    lua_setglobal(L, library);
}

}  // namespace

void OpenSafeLibraries(lua_State* L) {
    luaL_openlibs(L);

    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    lua_pushnil(L);
    lua_setglobal(L, "loadfile");
    lua_getglobal(L, "load");
    lua_pushcclosure(L, TextOnlyLoad, 1);
    lua_setglobal(L, "load");

    KeepOnly(L, "os", {"time", "clock", "date", "difftime"});
    KeepOnly(L, "io", {"write", "read", "type", "stdout", "stderr"});
    // The rest of debug reaches the registry and the metatables of bound objects.
    KeepOnly(L, "debug", {"traceback", "getinfo", "getlocal", "gethook", "sethook"});
    Remove(L, "package", {"loadlib", "searchpath"});

    if (lua_getglobal(L, "package") == LUA_TTABLE) {
        lua_pushliteral(L, "");
        lua_setfield(L, -2, "path");
        lua_pushliteral(L, "");
        lua_setfield(L, -2, "cpath");
    }
    lua_pop(L, 1);
    // The libraries' own entries in package.loaded must match the pruned globals.
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    for (const char* name : {"os", "io", "debug"}) {
        lua_getglobal(L, name);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

}  // namespace engine::lua
