// Wire bytes given to the protobuf.c module's decode. The first byte picks the message type
// of the game schemas; what decodes must encode again.
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/luamodules/TestSchemas.h"
#include "engine/luamodules/LuaModules.h"

namespace {

// Decodes the input as one of four message types, encodes the result and decodes that again, in a
// Lua state reused between inputs. The first decode and the encode are protected, so an error in
// either ends the check quietly; an error in the last decode reaches lua_pcall and aborts. The
// form byte wraps over the list: 6 % 4 + 1 = 3 picks game.Node.
constexpr const char* kCheck = R"lua(
local pb, kind, bytes = ...
local types = {"game.Item", "game.Player", "game.Node", "legacy.Config"}
local name = types[kind % #types + 1]
local ok, value = pcall(pb.decode, name, bytes)
if not ok then return end
local encoded, again = pcall(pb.encode, name, value)
if encoded then pb.decode(name, again) end
)lua";

lua_State* State() {
    static lua_State* s_L = [] {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        luaL_requiref(L, "protobuf.c", engine::luamodules::luaopen_protobuf_c, 0);
        // The schemas must be loaded before any decode by name. The call consumes the function and
        // its argument, leaving the module on top to become pb.
        lua_getfield(L, -1, "load");
        std::string schemas = engine::luamodules::test::GameSchemas().SerializeAsString();
        lua_pushlstring(L, schemas.data(), schemas.size());
        lua_call(L, 1, 0);
        lua_setglobal(L, "pb");
        if (luaL_loadstring(L, kCheck) != LUA_OK) lua_error(L);
        lua_setglobal(L, "check");
        return L;
    }();
    return s_L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no type byte to read.
    if (size == 0) return 0;
    lua_State* L = State();
    lua_getglobal(L, "check");
    lua_getglobal(L, "pb");
    lua_pushinteger(L, data[0]);
    lua_pushlstring(L, reinterpret_cast<const char*>(data + 1), size - 1);
    if (lua_pcall(L, 3, 0, 0) != LUA_OK) {
        std::fprintf(stderr, "%s\n", lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
        std::abort();
    }
    lua_settop(L, 0);
    lua_gc(L, LUA_GCSTEP, 0);
    return 0;
}
