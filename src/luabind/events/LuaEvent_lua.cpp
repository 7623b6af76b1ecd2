/*
 * Binds the part of the script interface that does not depend on an event's value types: the
 * listener modes and the common base class. BindLuaEvent runs it before binding a concrete event
 * class, which names LuaEventBase as its base.
 */
#include "luabind/events/LuaEvent_lua.h"

#include "luabind/binding/LuaBinding.h"

namespace CV::Lua {

void BindLuaEventBase(engine::lua::Env& env) {
    env.Enum<LuaEventListenerMode>("CV.Lua.LuaEventListenerMode")
        .Value("EventDefined", LuaEventListenerMode::EventDefined)
        .Value("Void", LuaEventListenerMode::Void)
        .Value("Object", LuaEventListenerMode::Object)
        .Value("Int", LuaEventListenerMode::Int)
        .Value("Float", LuaEventListenerMode::Float)
        .Value("String", LuaEventListenerMode::String)
        .Value("Bool", LuaEventListenerMode::Bool);
    env.Class<LuaEventBase>("CV.Lua.LuaEventBase")
        .Method("RemoveAllListeners", &LuaEventBase::RemoveAllListeners)
        .Method("GetPersistentEventCount", [](const LuaEventBase& e) { return static_cast<lua_Integer>(e.GetPersistentEventCount()); })
        // Lua counts from 1 only for list positions; these indices are the stored calls' own.
        .Method("GetPersistentTarget", [](const LuaEventBase& e, lua_Integer index) {
            // The sign is tested before the cast because -1 as a size_t would become a huge index.
            return index < 0 ? nullptr : e.GetPersistentTarget(static_cast<std::size_t>(index));
        })
        .Method("GetPersistentMethodName", [](const LuaEventBase& e, lua_Integer index) {
            // A negative index gives an empty name here, where the target getter gives null.
            return index < 0 ? std::string() : e.GetPersistentMethodName(static_cast<std::size_t>(index));
        })
        .Method("ToString", &LuaEventBase::ToString);
}

}  // namespace CV::Lua
