#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/lua/Env.h"

namespace engine::lua::testing {

class LuaFixture : public ::testing::Test {
protected:
    // Runs a chunk and fails the test on a Lua error.
    std::vector<Ref> Run(std::string_view code) {
        auto result = env.TryDoString(code, "=test");
        if (!result) ADD_FAILURE() << result.Error();
        return result ? std::move(result.Value()) : std::vector<Ref>{};
    }
    template <typename T>
    T Eval(std::string_view expression) {
        auto results = Run("return " + std::string(expression));
        if (results.empty()) {
            ADD_FAILURE() << "no result from " << expression;
            return T();
        }
        return results[0].As<T>();
    }
    // The error text of a chunk that must fail.
    std::string ErrorOf(std::string_view code) {
        auto result = env.TryDoString(code, "=test");
        if (result) ADD_FAILURE() << "expected an error from: " << code;
        return result ? std::string() : result.Error();
    }
    int Top() { return lua_gettop(env.State()); }

    // Registry slots that hold a value (luaL_unref leaves integers on the free list).
    int LiveRegistryEntries() {
        lua_State* L = env.State();
        int count = 0;
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX)) {
            if (lua_type(L, -1) != LUA_TNUMBER) ++count;
            lua_pop(L, 1);
        }
        return count;
    }

    Env env;
};

}  // namespace engine::lua::testing
