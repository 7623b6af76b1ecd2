/*
 * Names the held type of an untyped argument and keeps a bound call pointed at its owner's current
 * controller table. MarkDynamic stores what a later lookup needs; Validate then leads to Follow,
 * which swaps table and function together once the controller has been replaced.
 */
#include "luabind/events/LuaEventInvokableCall.h"

#include "framework/events/HandlerTypeName.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/events/LuaEventBase.h"

namespace CV::Lua {

namespace {
template <typename... Ts>
std::string HeldName(const std::type_info& type) {
    std::string name;
    // The fold stops at the first match: an int32 fails the bool test, sets the name, yields true
    // and skips the rest.
    bool known = ((type == typeid(LuaEventSlot<Ts>) && (name = LuaEventTypeName<Ts>::Get(), true)) || ...);
    return known ? name : detail::DemangledName(type);
}
}  // namespace

std::string LuaEventHeldTypeName(const std::any& value) {
    return HeldName<bool, std::int32_t, float, std::string, LuaTable, engine::Vector2, engine::Vector3>(value.type());
}

void LuaEventBaseInvokableCall::MarkDynamic(LuaBinding* owner, std::string methodName, LuaEventListenerMode mode) {
    m_Owner = engine::ObjRef<LuaBinding>(owner);
    m_MethodName = std::move(methodName);
    m_Mode = mode;
    m_FollowedVersion = kNotFollowed;
}

LuaBinding* LuaEventBaseInvokableCall::owner() const { return m_Owner.Get(); }

void LuaEventBaseInvokableCall::Follow(LuaEventBase& event) {
    LuaBinding* binding = m_Owner.Get();
    // With the owner gone, the call keeps its last table and function.
    if (!binding) return;
    // Compared only once the controller was replaced: an invoke otherwise pays a comparison
    // through the Lua stack per call.
    const std::uint64_t version = binding->ControllerVersion();
    if (version == m_FollowedVersion) return;
    const LuaTable& controller = binding->Controller();
    if (!(controller == m_Target)) {
        // The table goes first because SetMethod re-reads its registry slot. A nil controller
        // leaves an empty function, so invokes do nothing.
        m_Target = controller.Clone();
        SetMethod(m_Target ? event.FindMethod(m_Target, m_MethodName, m_Mode) : engine::lua::Ref());
    }
    m_FollowedVersion = version;
}

bool LuaEventBaseInvokableCall::Find(const LuaTable& target, const engine::lua::Ref& function) const {
    if (function.Type() != LUA_TFUNCTION || method().Type() != LUA_TFUNCTION) return false;
    return m_Target == target && method() == function;
}

}  // namespace CV::Lua
