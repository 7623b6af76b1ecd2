// A Lua error is a longjmp: when Lua runs out of memory half-way through a
// module function, nothing of C++ may be left behind. The sanitizer's leak
// check at exit and the state's own accounting tell.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "TestSchemas.h"
#include "engine/luamodules/LuaModules.h"

namespace engine::luamodules::test {
namespace {

struct Budget {
    std::size_t used = 0;
    std::size_t limit = SIZE_MAX;
};

void* LimitedAlloc(void* userdata, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* budget = static_cast<Budget*>(userdata);
    std::size_t old = block ? oldSize : 0;
    if (newSize == 0) {
        budget->used -= old;
        std::free(block);
        return nullptr;
    }
    if (newSize > old && budget->used + (newSize - old) > budget->limit) return nullptr;
    void* grown = std::realloc(block, newSize);
    if (!grown) return nullptr;
    budget->used = budget->used - old + newSize;
    return grown;
}

class OutOfMemory : public ::testing::Test {
protected:
    OutOfMemory() : L(lua_newstate(LimitedAlloc, &m_Budget)) {
        luaL_openlibs(L);
        luaL_requiref(L, "rapidjson", luaopen_rapidjson, 1);
        luaL_requiref(L, "protobuf.c", luaopen_protobuf_c, 0);
        lua_setglobal(L, "pb");
        lua_pop(L, 1);
    }
    ~OutOfMemory() override { lua_close(L); }

    // Defines global "work" from code, then calls it under ever larger budgets
    // until it succeeds. Returns how many calls failed for lack of memory.
    int FailuresUntilDone(const char* code) {
        EXPECT_EQ(luaL_dostring(L, code), LUA_OK) << lua_tostring(L, -1);
        lua_settop(L, 0);
        int failures = 0;
        for (std::size_t extra = 0;; extra += 64) {
            lua_gc(L, LUA_GCCOLLECT);
            lua_getglobal(L, "work");
            m_Budget.limit = m_Budget.used + extra;
            int status = lua_pcall(L, 0, 0, 0);
            m_Budget.limit = SIZE_MAX;
            if (status == LUA_OK) break;
            // Growing the Lua stack can fail too; the modules report that themselves.
            std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
            bool outOfMemory = status == LUA_ERRMEM || message.find("out of Lua stack space") != std::string::npos;
            EXPECT_TRUE(outOfMemory) << message;
            if (!outOfMemory) break;
            lua_settop(L, 0);
            ++failures;
        }
        lua_settop(L, 0);
        return failures;
    }

    Budget m_Budget;
    lua_State* L;
};

TEST_F(OutOfMemory, JsonCodecLeavesNothingBehind) {
    int failures = FailuresUntilDone(R"lua(
        local text = '{"list":[1,2.5,"three",{"deep":[[[]]]},null],"name":"x\\u00e9","flag":true,"n":' ..
                     string.rep('[', 50) .. string.rep(']', 50) .. '}'
        local value = rapidjson.decode(text)
        function work()
            local decoded = rapidjson.decode(text)
            local encoded = rapidjson.encode(value, {pretty = true, sort_keys = true})
            assert(decoded and encoded)
        end
    )lua");
    EXPECT_GT(failures, 10);
}

TEST_F(OutOfMemory, ProtobufCodecLeavesNothingBehind) {
    std::string schemas = GameSchemas().SerializeAsString();
    lua_pushlstring(L, schemas.data(), schemas.size());
    lua_setglobal(L, "schemas");
    int failures = FailuresUntilDone(R"lua(
        assert(pb.load(schemas))
        local player = {
            name = "Kestrel", blob = string.rep("\0", 100), color = "RED",
            items = {{name = "a", count = 1}, {name = "b"}}, scores = {1, 2, 3},
            stats = {hp = 1, mp = 2}, slots = {[1] = {name = "helm"}},
        }
        local bytes = pb.encode("game.Player", player)
        function work()
            local decoded = pb.decode("game.Player", bytes)
            local encoded = pb.encode("game.Player", player)
            assert(decoded and encoded)
        end
    )lua");
    EXPECT_GT(failures, 10);
}

}  // namespace
}  // namespace engine::luamodules::test
