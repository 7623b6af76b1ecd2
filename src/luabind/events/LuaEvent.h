#pragma once
// LuaEvent<> (no value) to LuaEvent<T0, T1, T2, T3>. Invoke calls every listener as
// fn(table, values...): calls of the event's own kind get the values directly; the others
// go through the untyped form with a value array made once per event.
#include <array>
#include <vector>

#include "luabind/events/LuaEventBase.h"

namespace CV::Lua {

template <typename... Ts>
class LuaEvent : public LuaEventBase {
    static_assert(sizeof...(Ts) <= 4, "a Lua event carries at most four values");

public:
    using Call = LuaEventInvokableCall<Ts...>;

    const char* TypeName() const override { return "CV.Lua.LuaEvent"; }

    using LuaEventBase::AddListener;
    using LuaEventBase::Invoke;
    using LuaEventBase::RemoveListener;
    // The scripts' order: function first, then its table.
    void AddListener(engine::lua::Ref function, const LuaTable& target) { LuaEventBase::AddListener(target, std::move(function)); }
    void RemoveListener(const engine::lua::Ref& function, const LuaTable& target) { LuaEventBase::RemoveListener(target, function); }

    // Inline where it is called: what an invoke adds to its calls is a few tests and a count.
    [[gnu::always_inline]] void Invoke(const Ts&... values) {
        // A hold on the snapshot: a nested invoke may replace the event's own.
        LuaEventInvokableCallList::Snapshot calls = PrepareInvoke();
        for (const auto& call : *calls) {
            LuaEventBaseInvokableCall* c = call.get();
            if (c->TypedKind() == Call::Kind()) [[likely]]
                static_cast<Call*>(c)->InvokeDirect(values...);
            else
                InvokeOther(*c, values...);
        }
    }

    std::shared_ptr<LuaEventBaseInvokableCall> GetDelegate(LuaTable target, engine::lua::Ref function) const override {
        return std::make_shared<Call>(std::move(target), std::move(function));
    }

private:
    // Calls of another kind: without values, cached, or typed for other values (untyped form).
    [[gnu::noinline]] void InvokeOther(LuaEventBaseInvokableCall& call, const Ts&... values) {
        const void* kind = call.TypedKind();
        if (kind == LuaEventInvokableCall<>::Kind()) {
            static_cast<LuaEventInvokableCall<>&>(call).InvokeDirect();
        } else if (kind == LuaEventBaseInvokableCall::CachedKind()) {
            call.Invoke(std::span<const std::any>());  // passes its own value
        } else {
            FillArray(values...);
            call.Invoke(std::span<const std::any>(m_InvokeArray.data(), m_InvokeArray.size()));
        }
    }
    void FillArray(const Ts&... values) {
        if (m_InvokeArray.size() != sizeof...(Ts)) m_InvokeArray.assign(sizeof...(Ts), std::any());
        std::size_t i = 0;
        ((m_InvokeArray[i++] = LuaEventHold(values)), ...);
        (void)i;
    }
    std::vector<std::any> m_InvokeArray;
};

}  // namespace CV::Lua
