#pragma once
// The script face of a Lua event type: holders bind the event types they expose.
//   BindLuaEvent<bool>(env, "CV.Lua.LuaEvent_Boolean");
#include <string>

#include "engine/lua/Env.h"
#include "luabind/events/LuaEvent.h"

namespace CV::Lua {

void BindLuaEventBase(engine::lua::Env& env);

template <typename... Ts>
void BindLuaEvent(engine::lua::Env& env, const std::string& fullName) {
    BindLuaEventBase(env);
    using E = LuaEvent<Ts...>;
    env.Class<E>(fullName)
        .template Base<LuaEventBase>()
        .Constructor([] { return std::make_shared<E>(); })
        .Method("AddListener", [](E& e, engine::lua::Ref fn, const LuaTable& target) {
            if (fn.Type() != LUA_TFUNCTION) throw std::invalid_argument("AddListener: a function is expected");
            e.AddListener(std::move(fn), target);
        })
        .Method("RemoveListener", [](E& e, const engine::lua::Ref& fn, const LuaTable& target) { e.RemoveListener(fn, target); })
        .Method("Invoke", [](E& e, Ts... values) { e.Invoke(values...); });
}

}  // namespace CV::Lua
