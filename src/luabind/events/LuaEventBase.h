#pragma once
// The base of every Lua event: stored calls resolved lazily against Lua tables of bindings,
// runtime listeners, the registration checks and the untyped invoke. Main thread only.
// Listeners are not guarded: a Lua error ends the invoke and reaches its caller.
#include <any>
#include <memory>
#include <span>
#include <string>

#include "luabind/events/LuaEventInvokableCallList.h"
#include "luabind/events/LuaEventPersistentCall.h"

namespace CV::Lua {

class LuaEventBase : public std::enable_shared_from_this<LuaEventBase> {
public:
    LuaEventBase() = default;
    virtual ~LuaEventBase() = default;
    LuaEventBase(const LuaEventBase&) = delete;
    LuaEventBase& operator=(const LuaEventBase&) = delete;

    virtual const char* TypeName() const = 0;
    std::string ToString() const;

    // Hooks around the stored form: after reading, the resolved calls are stale.
    virtual void OnBeforeSerialize() {}
    virtual void OnAfterDeserialize() { DirtyPersistentCalls(); }

    // The function under methodName of indexTable, typed for this event's values; nil if none.
    virtual engine::lua::Ref FindMethod_Impl(const LuaTable& indexTable, const std::string& methodName) const;
    // A new bound call of this event's kind.
    virtual std::shared_ptr<LuaEventBaseInvokableCall> GetDelegate(LuaTable target, engine::lua::Ref function) const = 0;

    // Runtime listeners.
    void AddListener(const LuaTable& target, engine::lua::Ref function);
    void AddCall(std::shared_ptr<LuaEventBaseInvokableCall> call) { m_Calls.AddListener(std::move(call)); }
    void RemoveListener(const LuaTable& target, const engine::lua::Ref& function) { m_Calls.RemoveListener(target, function); }
    void RemoveAllListeners() { m_Calls.Clear(); }

    // The untyped invoke: every call's Invoke(array).
    void Invoke(std::span<const std::any> args);
    // Resolves or re-targets the stored calls, then gives the executing list.
    // Most invokes find nothing to resolve, re-target or rebuild: one test. Stale stored calls
    // always leave the list unready (dirtying them clears the list's stored calls).
    LuaEventInvokableCallList::Snapshot PrepareInvoke() {
        if (!m_Calls.Ready()) [[unlikely]] PrepareCalls();
        return m_Calls.Hold();
    }

    std::size_t GetPersistentEventCount() const { return m_PersistentCalls.Count(); }
    LuaBinding* GetPersistentTarget(std::size_t index) const;
    std::string GetPersistentMethodName(std::size_t index) const;

    // The method under "__index" of target (instance tables reach their class table's entry).
    engine::lua::Ref FindMethod(const LuaTable& target, const std::string& methodName, LuaEventListenerMode mode) const;
    // Throws ArgumentError without a target or a name; false (and a warning) when the
    // target's class table lacks the method.
    bool ValidateRegistration(LuaBinding* target, const std::string& methodName, LuaEventListenerMode mode) const;

    void DirtyPersistentCalls();

    // Editing the stored calls. An index outside the list throws std::out_of_range.
    void AddPersistentListener();
    bool AddPersistentListener(LuaBinding* target, const std::string& methodName);
    bool RegisterPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName);
    bool AddVoidPersistentListener(LuaBinding* target, const std::string& methodName);
    bool RegisterVoidPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName);
    void RegisterVoidPersistentListenerWithoutValidation(std::size_t index, LuaBinding* target, const std::string& methodName);
    bool AddIntPersistentListener(LuaBinding* target, const std::string& methodName, std::int32_t argument);
    bool RegisterIntPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, std::int32_t argument);
    bool AddFloatPersistentListener(LuaBinding* target, const std::string& methodName, float argument);
    bool RegisterFloatPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, float argument);
    bool AddBoolPersistentListener(LuaBinding* target, const std::string& methodName, bool argument);
    bool RegisterBoolPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, bool argument);
    bool AddStringPersistentListener(LuaBinding* target, const std::string& methodName, std::string argument);
    bool RegisterStringPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, std::string argument);
    template <typename T>
    bool AddObjectPersistentListener(LuaBinding* target, const std::string& methodName, T* argument) {
        m_PersistentCalls.AddListener();
        return RegisterObjectPersistentListener<T>(m_PersistentCalls.Count() - 1, target, methodName, argument);
    }
    template <typename T>
    bool RegisterObjectPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, T* argument) {
        return RegisterObject(index, target, methodName, static_cast<engine::Object*>(argument));
    }
    void RemovePersistentListener(LuaBinding* target, const std::string& methodName);
    void RemovePersistentListener(std::size_t index);
    void UnregisterPersistentListener(std::size_t index);

    LuaEventPersistentCallGroup& persistentCalls() { return m_PersistentCalls; }
    const LuaEventPersistentCallGroup& persistentCalls() const { return m_PersistentCalls; }
    bool callsDirty() const { return m_CallsDirty; }

protected:
    LuaEventInvokableCallList m_Calls;

private:
    void PrepareCalls();
    void RebuildPersistentCalls();
    void CheckIndex(std::size_t index) const;
    bool RegisterObject(std::size_t index, LuaBinding* target, const std::string& methodName, engine::Object* argument);

    LuaEventPersistentCallGroup m_PersistentCalls;
    bool m_CallsDirty = true;
};

}  // namespace CV::Lua
