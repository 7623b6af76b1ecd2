#pragma once
// Bound calls: a Lua function and the table passed to it first. LuaEventInvokableCall<> calls
// fn(table); LuaEventInvokableCall<Ts...> calls fn(table, values...); the cached kind always
// passes its stored value.
#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Object.h"
#include "engine/lua/Table.h"
#include "luabind/Errors.h"
#include "luabind/events/LuaEventListenerMode.h"
#include "luabind/events/LuaEventTypeName.h"

namespace CV::Lua {

using LuaTable = engine::lua::Table;
class LuaBinding;
class LuaEventBase;

// How a value sits in the untyped array: move-only values (tables) are shared.
template <typename T>
using LuaEventSlot = std::conditional_t<std::is_copy_constructible_v<T>, T, std::shared_ptr<const T>>;

// The name of a value's type in the untyped array, as the typed calls name theirs.
std::string LuaEventHeldTypeName(const std::any& value);

template <typename T>
std::any LuaEventHold(const T& value) {
    if constexpr (std::is_copy_constructible_v<T>) return std::any(value);
    else return std::any(std::make_shared<const T>(value.Clone()));
}

class LuaEventBaseInvokableCall {
public:
    LuaEventBaseInvokableCall(LuaTable target, const void* kind) : m_Target(std::move(target)), m_Kind(kind) {}
    virtual ~LuaEventBaseInvokableCall() = default;
    LuaEventBaseInvokableCall(const LuaEventBaseInvokableCall&) = delete;
    LuaEventBaseInvokableCall& operator=(const LuaEventBaseInvokableCall&) = delete;

    // The untyped call: checks the values against the call's types.
    virtual void Invoke(std::span<const std::any> args) = 0;

    // Follows the owner's controller: the method is looked up again by name and mode when
    // the controller changes.
    void MarkDynamic(LuaBinding* owner, std::string methodName, LuaEventListenerMode mode);
    void Validate(LuaEventBase& event) {
        if (IsDynamic()) Follow(event);
    }
    // Bound to a controller (only such calls move); set before the call joins a list.
    bool IsDynamic() const { return m_Owner.handle().slot != 0; }
    // Same target table and same function; a call without a function matches nothing.
    bool Find(const LuaTable& target, const engine::lua::Ref& function) const;

    const LuaTable& target() const { return m_Target; }
    virtual const engine::lua::Ref& method() const = 0;
    LuaBinding* owner() const;

    // The kind of typed call this is; a field, not a virtual call, since every invoke asks it
    // of every call. Cached calls, whatever their argument, share one kind of their own.
    const void* TypedKind() const { return m_Kind; }
    static const void* CachedKind() {
        static const char s_Kind = 0;
        return &s_Kind;
    }

protected:
    virtual void SetMethod(engine::lua::Ref function) = 0;
    void Follow(LuaEventBase& event);
    // Replaced only together with the method (SetMethod follows), which re-reads its slot.
    LuaTable m_Target;
    engine::ObjRef<LuaBinding> m_Owner;
    std::string m_MethodName;
    LuaEventListenerMode m_Mode = LuaEventListenerMode::EventDefined;

private:
    const void* m_Kind;
    static constexpr std::uint64_t kNotFollowed = ~std::uint64_t{0};
    // The owner's controller version m_Target was last brought up to.
    std::uint64_t m_FollowedVersion = kNotFollowed;
};

template <typename... Ts>
class LuaEventInvokableCall : public LuaEventBaseInvokableCall {
public:
    using Fn = engine::lua::Function<void(const LuaTable&, const Ts&...)>;
    static const void* Kind() {
        static const char s_Kind = 0;
        return &s_Kind;
    }

    LuaEventInvokableCall(LuaTable target, engine::lua::Ref function)
        : LuaEventInvokableCall(std::move(target), std::move(function), Kind()) {}

    void Invoke(std::span<const std::any> args) override {
        if constexpr (sizeof...(Ts) == 0) {
            (void)args;
            InvokeTyped();
        } else {
            if (args.size() != sizeof...(Ts))
                throw ArgumentError(engine::Format("Passed argument 'args' is invalid size. Expected size is {0}", sizeof...(Ts)), "");
            CheckTypes(args, std::index_sequence_for<Ts...>{});
            CallWith(args, std::index_sequence_for<Ts...>{});
        }
    }
    virtual void InvokeTyped(const Ts&... values) { InvokeDirect(values...); }
    // The call itself, for callers that know this is no cached call: nothing is looked up or
    // checked again that could not have changed since the function and table were set.
    void InvokeDirect(const Ts&... values) {
        const engine::lua::EnvCore* core = m_FnCore;
        if (!core || !core->alive) return;
        if (m_TargetSlot < 0) [[unlikely]]
            return m_Fn(m_Target, values...);  // nil, gone or foreign: the checked push decides
        engine::lua::detail::CallRegistered<void, engine::lua::RegistrySlot, const Ts&...>(
            core->L, m_Fn.ref().RegistryIndex(), engine::lua::RegistrySlot{m_TargetSlot}, values...);
    }

    const engine::lua::Ref& method() const override { return m_Fn.ref(); }

protected:
    LuaEventInvokableCall(LuaTable target, engine::lua::Ref function, const void* kind)
        : LuaEventBaseInvokableCall(std::move(target), kind), m_Fn(std::move(function)) {
        Bound();
    }
    void SetMethod(engine::lua::Ref function) override {
        m_Fn = Fn(std::move(function));
        Bound();
    }
    Fn m_Fn;

private:
    // After the function or the table changed: what every call would otherwise check again.
    void Bound() {
        m_FnCore = m_Fn ? m_Fn.ref().Core().get() : nullptr;
        const engine::lua::Ref& target = m_Target.ref();
        m_TargetSlot = m_FnCore && target.Core().get() == m_FnCore ? target.RegistryIndex() : -1;
    }
    // The function's environment while it holds a function, else null.
    const engine::lua::EnvCore* m_FnCore = nullptr;
    // The table's registry slot in that environment; negative: pushed through the checked path.
    int m_TargetSlot = -1;

    template <std::size_t... I>
    static void CheckTypes(std::span<const std::any> args, std::index_sequence<I...>) {
        (CheckType<Ts>(args[I], I), ...);
    }
    template <typename T>
    static void CheckType(const std::any& value, std::size_t index) {
        if (!value.has_value() || value.type() == typeid(LuaEventSlot<T>)) return;
        throw ArgumentError(engine::Format("Passed argument 'args[{0}]' is of the wrong type. Type: {1} Expected: {2}", index,
                                           LuaEventHeldTypeName(value), LuaEventTypeName<T>::Get()),
                            "");
    }
    template <typename T>
    static T ValueOf(const std::any& value) {
        if (const auto* v = std::any_cast<LuaEventSlot<T>>(&value)) {
            if constexpr (std::is_copy_constructible_v<T>) return *v;
            else return (*v)->Clone();
        }
        return T{};
    }
    template <std::size_t... I>
    void CallWith(std::span<const std::any> args, std::index_sequence<I...>) {
        InvokeTyped(ValueOf<Ts>(args[I])...);
    }
};

// A call that always passes its stored argument, whatever the event gives.
template <typename T>
class LuaEventCachedInvokableCall final : public LuaEventInvokableCall<T> {
public:
    LuaEventCachedInvokableCall(LuaTable target, engine::lua::Ref function, T argument)
        : LuaEventInvokableCall<T>(std::move(target), std::move(function), LuaEventBaseInvokableCall::CachedKind()),
          m_Arg(std::move(argument)) {}

    void Invoke(std::span<const std::any>) override { Call(); }
    void InvokeTyped(const T&) override { Call(); }

private:
    void Call() { this->InvokeDirect(m_Arg); }
    T m_Arg;
};

}  // namespace CV::Lua
