#pragma once
// Stored listeners: a binding, a method name, a mode and a fixed argument each.
#include <memory>
#include <string>
#include <vector>

#include "luabind/events/LuaEventArgumentCache.h"
#include "luabind/events/LuaEventInvokableCall.h"
#include "luabind/events/LuaEventListenerMode.h"

namespace CV::Lua {

class LuaEventInvokableCallList;

class LuaEventPersistentCall {
public:
    LuaBinding* Target() const;
    const engine::ObjRef<LuaBinding>& TargetRef() const { return m_Target; }
    const std::string& MethodName() const { return m_MethodName; }
    LuaEventListenerMode Mode() const { return m_Mode; }
    void set_Mode(LuaEventListenerMode mode) { m_Mode = mode; }
    const LuaEventArgumentCache& Arguments() const { return m_Arguments; }
    LuaEventArgumentCache& Arguments() { return m_Arguments; }

    // The target binding lives and the method name is not empty.
    bool IsValid() const;

    void RegisterPersistentListener(LuaBinding* target, std::string methodName);
    void UnregisterPersistentListener();

    // The bound call this stored call resolves to, or null when no table has the method.
    std::shared_ptr<LuaEventBaseInvokableCall> GetRuntimeCall(LuaEventBase& event) const;

private:
    friend struct LuaEventStoredForm;
    std::shared_ptr<LuaEventBaseInvokableCall> Bind(LuaEventBase& event, LuaTable table, engine::lua::Ref function) const;

    engine::ObjRef<LuaBinding> m_Target;
    std::string m_MethodName;
    LuaEventListenerMode m_Mode = LuaEventListenerMode::EventDefined;
    LuaEventArgumentCache m_Arguments;
};

// The ordered stored calls. Operations taking an index refuse one outside the list.
class LuaEventPersistentCallGroup {
public:
    std::size_t Count() const { return m_Calls.size(); }
    // Null outside the list.
    LuaEventPersistentCall* GetListener(std::size_t index);
    const LuaEventPersistentCall* GetListener(std::size_t index) const;
    const std::vector<LuaEventPersistentCall>& GetListeners() const { return m_Calls; }
    std::vector<LuaEventPersistentCall>& GetListeners() { return m_Calls; }
    LuaEventPersistentCall& AddListener();
    LuaEventPersistentCall& AddListener(LuaEventPersistentCall call);
    bool RemoveListener(std::size_t index);
    // Every call on target with that name; false when none went.
    bool RemoveListeners(LuaBinding* target, const std::string& methodName);
    void Clear() { m_Calls.clear(); }
    bool UnregisterPersistentListener(std::size_t index);

    bool RegisterEventPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName);
    bool RegisterVoidPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName);
    bool RegisterIntPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, std::int32_t argument);
    bool RegisterFloatPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, float argument);
    bool RegisterBoolPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, bool argument);
    bool RegisterStringPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, std::string argument);
    bool RegisterObjectPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, engine::Object* argument);

    // Resolves every valid stored call, in order, into the list's persistent calls.
    void Initialize(LuaEventInvokableCallList& invokableList, LuaEventBase& event) const;

private:
    LuaEventPersistentCall* Fill(std::size_t index, LuaBinding* target, const std::string& methodName, LuaEventListenerMode mode);
    std::vector<LuaEventPersistentCall> m_Calls;
};

}  // namespace CV::Lua
