/*
 * Gives each test its own Lua state, prepared by OpenState, and a way to run chunks in it that
 * reports errors as text. RunIn does the work for the fixture's own state and for extra ones, and
 * it leaves the stack as it found it. The first use of RunIn is inside OpenState, where it
 * installs the Lua helpers as globals.
 */
#pragma once
// A plain Lua state with both native modules opened, and Lua-side helpers:
// same(a, b) compares deeply, fails(f, ...) expects an error and returns its text.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <string_view>

#include "engine/luamodules/LuaModules.h"

namespace engine::luamodules::test {

class LuaFixture : public ::testing::Test {
protected:
    LuaFixture() : L(OpenState()) {}
    ~LuaFixture() override { lua_close(L); }

    // Static, so a test can open further states; the caller must close those with lua_close.
    static lua_State* OpenState() {
        lua_State* state = luaL_newstate();
        luaL_openlibs(state);
        // The 0 registers the module for require without making a global. Each call also leaves
        // the module on the stack, hence the pop of two below.
        luaL_requiref(state, "rapidjson", luaopen_rapidjson, 0);
        luaL_requiref(state, "protobuf.c", luaopen_protobuf_c, 0);
        lua_pop(state, 2);
        RunIn(state, kHelpers);
        return state;
    }

    // Runs a chunk; returns its error text, empty on success.
    static std::string RunIn(lua_State* state, std::string_view code) {
        int top = lua_gettop(state);
        lua_pushcfunction(state, Traceback);
        int status = luaL_loadbuffer(state, code.data(), code.size(), "=test");
        // The handler sits at top + 1, below the chunk, where lua_pcall needs it.
        if (status == LUA_OK) status = lua_pcall(state, 0, 0, top + 1);
        std::string error;
        // The text is copied before lua_settop drops the Lua string that owns it.
        if (status != LUA_OK) error = lua_tostring(state, -1) ? lua_tostring(state, -1) : "(no message)";
        lua_settop(state, top);
        return error;
    }
    std::string Run(std::string_view code) { return RunIn(L, code); }

    void SetGlobal(const char* name, std::string_view bytes) {
        // The explicit length keeps zero bytes in binary data.
        lua_pushlstring(L, bytes.data(), bytes.size());
        lua_setglobal(L, name);
    }

    lua_State* L;

private:
    static int Traceback(lua_State* state) {
        // Level 1 leaves this handler out of the trace.
        luaL_traceback(state, state, lua_tostring(state, 1), 1);
        return 1;
    }

    // In same, the second loop finds keys that exist only in b, which the first cannot see. The
    // search in contains is plain, so brackets and dots in a message are not read as a pattern.
    static constexpr std::string_view kHelpers = R"lua(
        json = require "rapidjson"
        pb = require "protobuf.c"

        local function describe(v)
            if type(v) == "string" then return string.format("%q", v) end
            if math.type(v) then return math.type(v) .. " " .. tostring(v) end
            return tostring(v)
        end

        function same(a, b, path)
            path = path or "$"
            if type(a) ~= "table" or type(b) ~= "table" then
                if a ~= b or math.type(a) ~= math.type(b) then
                    error(path .. ": " .. describe(a) .. " ~= " .. describe(b), 2)
                end
                return
            end
            for k, v in pairs(a) do same(v, b[k], path .. "." .. tostring(k)) end
            for k, v in pairs(b) do
                if a[k] == nil then error(path .. "." .. tostring(k) .. ": missing on the left", 2) end
            end
        end

        function fails(f, ...)
            local ok, message = pcall(f, ...)
            if ok then error("expected an error", 2) end
            return tostring(message)
        end

        function contains(text, part)
            if not string.find(text, part, 1, true) then
                error(string.format("%q does not contain %q", text, part), 2)
            end
        end
    )lua";
};

}  // namespace engine::luamodules::test
