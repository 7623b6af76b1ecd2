#include "engine/luamodules/JsonTypes.h"

#include <cstring>

namespace engine::luamodules::json {
namespace {

// Its address is the sentinel: a light userdata no other module can forge.
const char kNullTag = 0;

constexpr const char* kArrayMarker = "engine.luamodules.json.array";
constexpr const char* kObjectMarker = "engine.luamodules.json.object";

}  // namespace

void PushNull(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kNullTag));
}

bool IsNull(lua_State* L, int index) {
    return lua_islightuserdata(L, index) && lua_touserdata(L, index) == &kNullTag;
}

void PushMarker(lua_State* L, TableKind kind) {
    bool array = kind == TableKind::Array;
    if (luaL_newmetatable(L, array ? kArrayMarker : kObjectMarker)) {
        lua_pushstring(L, array ? "array" : "object");
        lua_setfield(L, -2, "__jsontype");
    }
}

bool HasForeignMetatable(lua_State* L, int index) {
    if (!lua_getmetatable(L, index)) return false;
    luaL_getmetatable(L, kArrayMarker);
    luaL_getmetatable(L, kObjectMarker);
    bool ours = lua_rawequal(L, -3, -2) || lua_rawequal(L, -3, -1);
    lua_pop(L, 3);
    return !ours;
}

TableKind MarkedKind(lua_State* L, int index) {
    if (!lua_getmetatable(L, index)) return TableKind::Unmarked;
    lua_pushliteral(L, "__jsontype");
    lua_rawget(L, -2);
    TableKind kind = TableKind::Invalid;
    if (lua_isnil(L, -1)) {
        kind = TableKind::Unmarked;
    } else if (lua_type(L, -1) == LUA_TSTRING) {
        const char* name = lua_tostring(L, -1);
        if (std::strcmp(name, "array") == 0) kind = TableKind::Array;
        else if (std::strcmp(name, "object") == 0) kind = TableKind::Object;
    }
    lua_pop(L, 2);
    return kind;
}

}  // namespace engine::luamodules::json
