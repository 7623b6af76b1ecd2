// Text given to the rapidjson module's decode. A number alone must read as Lua reads it, and
// what decodes must encode and decode again to the same text.
#include <lua.hpp>

#include <string>

#include "engine/luamodules/LuaModules.h"

namespace {

// Runs a Lua check on each input inside one long-lived Lua state. State loads the module and the
// compiled check as globals on first use, and the entry point calls the check with the module and
// the text. Only the first decode is protected, so refused text passes quietly while a later error
// reaches lua_pcall and aborts.
constexpr const char* kCheck = R"lua(
local json, text = ...
local ok, value = pcall(json.decode, text)
if not ok then return end
-- A number alone must read as Lua reads the same text.
local n = tonumber(text)
if n ~= nil and type(value) == "number" and (value ~= n or math.type(value) ~= math.type(n)) then
    error(("%q decodes to %s, not %s"):format(text, tostring(value), tostring(n)))
end
local sorted = {sort_keys = true}
local again = json.encode(value, sorted)
local back = json.decode(again)
if json.encode(back, sorted) ~= again then error("decode and encode do not agree: " .. again) end
)lua";

lua_State* State() {
    static lua_State* s_L = [] {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        luaL_requiref(L, "rapidjson", engine::luamodules::luaopen_rapidjson, 0);
        lua_setglobal(L, "json");
        // Only compiles the chunk; the function left on the stack becomes the global check.
        if (luaL_loadstring(L, kCheck) != LUA_OK) lua_error(L);
        lua_setglobal(L, "check");
        return L;
    }();
    return s_L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lua_State* L = State();
    lua_getglobal(L, "check");
    lua_getglobal(L, "json");
    // Pushed with its length, so zero bytes inside the input survive.
    lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        std::fprintf(stderr, "%s\n", message.c_str());
        std::abort();
    }
    // The state is shared between inputs, so the stack is emptied and the collector stepped after
    // each one.
    lua_settop(L, 0);
    lua_gc(L, LUA_GCSTEP, 0);
    return 0;
}
