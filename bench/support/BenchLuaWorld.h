#pragma once
// The Lua host the binding benchmarks run against: one environment with the binding layer and
// one module of the benchmark's own, a player, and both torn down in order.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Player.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "lua/LuaSystem.h"
#include "luabind/BindingTypes.h"
#include "luabind/binding/LuaBindingPool.h"

namespace bench_support {

class BenchLuaSystem final : public CV::Lua::ILuaSystem {
public:
    // `bind` adds the benchmark's own bindings before the registered binders run.
    BenchLuaSystem(std::string moduleName, std::string source, const std::function<void(engine::lua::Env&)>& bind) {
        CV::Lua::RegisterBindingTypes();
        CV::Lua::RegisterBindingLua();
        if (bind) bind(env);
        engine::lua::Binders::ApplyAll(env);
        env.AddLoader([moduleName = std::move(moduleName),
                       source = std::move(source)](std::string_view name) -> std::optional<engine::lua::Chunk> {
            if (name != moduleName) return std::nullopt;
            return engine::lua::Chunk{source, ""};
        });
    }
    engine::lua::Table global() const override { return env.Global(); }
    engine::lua::Table NewTable() override { return env.NewTable(); }
    std::vector<engine::lua::Ref> DoString(std::string_view chunk, std::string_view name, const engine::lua::Table& e) override {
        return env.DoString(chunk, name, e);
    }
    engine::lua::Env* luaEnv() override { return &env; }
    void DisposeSystem() override {}
    engine::lua::Env env;
};

struct BenchLuaWorld {
    BenchLuaWorld(std::string moduleName, std::string source, const std::function<void(engine::lua::Env&)>& bind = {})
        : lua(std::move(moduleName), std::move(source), bind) {
        CV::Lua::LuaManager::set_luaSystem(&lua);
    }
    ~BenchLuaWorld() {
        CV::Lua::LuaManager::Release(&lua);
        player.Shutdown();
        CV::Lua::LuaBindingPool::Clear();
    }
    engine::Player player;
    BenchLuaSystem lua;
};

}  // namespace bench_support
