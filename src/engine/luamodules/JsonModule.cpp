// The "rapidjson" module: the Lua face of the JSON codec.
#include <cstring>

#include "engine/luamodules/JsonDecoder.h"
#include "engine/luamodules/JsonEncoder.h"
#include "engine/luamodules/JsonTypes.h"
#include "engine/luamodules/LuaModules.h"

namespace engine::luamodules {
namespace {

int Decode(lua_State* L) {
    luaL_checktype(L, 1, LUA_TSTRING);
    size_t size = 0;
    const char* text = lua_tolstring(L, 1, &size);
    lua_settop(L, 1);
    if (!json::Decode(L, text, size)) return lua_error(L);
    return 1;
}

bool ReadFlag(lua_State* L, int options, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, options);
    if (!lua_isnil(L, -1) && !lua_isboolean(L, -1)) luaL_error(L, "rapidjson.encode: option '%s' must be a boolean", name);
    bool value = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return value;
}

void CheckOptionNames(lua_State* L, int options) {
    lua_pushnil(L);
    while (lua_next(L, options)) {
        lua_pop(L, 1);
        const char* name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
        if (!name || (std::strcmp(name, "pretty") != 0 && std::strcmp(name, "sort_keys") != 0))
            luaL_error(L, "rapidjson.encode: unknown option %s", name ? name : luaL_typename(L, -1));
    }
}

int Encode(lua_State* L) {
    luaL_checkany(L, 1);
    json::EncodeOptions options;
    if (!lua_isnoneornil(L, 2)) {
        luaL_checktype(L, 2, LUA_TTABLE);
        CheckOptionNames(L, 2);
        options.pretty = ReadFlag(L, 2, "pretty");
        options.sortKeys = ReadFlag(L, 2, "sort_keys");
    }
    lua_settop(L, 2);
    if (!json::Encode(L, 1, options)) return lua_error(L);
    return 1;
}

// rapidjson.array([t]) / rapidjson.object([t]): mark t (or a new table) so it
// encodes as that kind even when empty.
int Mark(lua_State* L, json::TableKind kind, const char* function) {
    if (lua_isnoneornil(L, 1)) {
        lua_settop(L, 0);
        lua_newtable(L);
    } else {
        luaL_checktype(L, 1, LUA_TTABLE);
        lua_settop(L, 1);
    }
    if (json::HasForeignMetatable(L, 1)) {
        // A table with a metatable of its own keeps it: overwriting would break its class.
        return luaL_error(L, "rapidjson.%s: the table already has a metatable; set __jsontype in it", function);
    }
    json::PushMarker(L, kind);
    lua_setmetatable(L, 1);
    return 1;
}

int MarkArray(lua_State* L) { return Mark(L, json::TableKind::Array, "array"); }
int MarkObject(lua_State* L) { return Mark(L, json::TableKind::Object, "object"); }

const luaL_Reg kFunctions[] = {
    {"decode", Decode},
    {"encode", Encode},
    {"array", MarkArray},
    {"object", MarkObject},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_rapidjson(lua_State* L) {
    luaL_newlib(L, kFunctions);
    json::PushNull(L);
    lua_setfield(L, -2, "null");
    return 1;
}

}  // namespace engine::luamodules
