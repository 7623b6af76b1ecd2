#pragma once
// The cache that delivers messages to "Event.dispatch": one resolved function per
// environment and argument-type list.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/lua/Env.h"

namespace CV::Lua {

class ILuaDispatchAction {
public:
    virtual ~ILuaDispatchAction() = default;
    virtual void Release() = 0;
};

class LuaDispatchBaseAction : public ILuaDispatchAction {
public:
    void Release() override { m_LuaEnv = nullptr; }

protected:
    engine::lua::Env* m_LuaEnv = nullptr;
};

template <typename... Ts>
class LuaDispatchAction final : public LuaDispatchBaseAction {
public:
    using Action = engine::lua::Function<void(std::string_view, Ts...)>;

    // The action of this environment for this argument list, made (and recorded in
    // `dispatches`) at its first use.
    template <typename List>
    static LuaDispatchAction* Get(engine::lua::Env& env, List& dispatches) {
        auto& dic = s_DispatchActionDic;
        if (auto it = dic.find(&env); it != dic.end()) return it->second.get();
        auto action = std::unique_ptr<LuaDispatchAction>(new LuaDispatchAction(env));
        LuaDispatchAction* raw = action.get();
        dic.emplace(&env, std::move(action));
        dispatches.push_back(raw);
        return raw;
    }

    void Invoke(std::string_view name, Ts... values) const {
        if (m_Action) m_Action(name, values...);
    }

    void Release() override {
        engine::lua::Env* env = m_LuaEnv;
        m_Action = Action();
        LuaDispatchBaseAction::Release();
        s_DispatchActionDic.erase(env);  // destroys this object: nothing may follow
    }

private:
    explicit LuaDispatchAction(engine::lua::Env& env) {
        m_LuaEnv = &env;
        m_Action = env.GetFunction<void(std::string_view, Ts...)>("Event.dispatch");
    }
    Action m_Action;
    static inline std::map<const engine::lua::Env*, std::unique_ptr<LuaDispatchAction>> s_DispatchActionDic;
};

}  // namespace CV::Lua
