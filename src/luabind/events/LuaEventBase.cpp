/*
 * Keeps an event's persistent listeners and turns them into callable entries only when needed. The
 * register and remove methods edit the records in m_PersistentCalls and then mark the event dirty;
 * PrepareCalls later resolves the records into m_Calls. Listeners added with a function skip the
 * records and go to AddCall directly. Registration normally checks the method against the script's
 * class table first, so a misspelled name is reported when it is registered.
 */
#include "luabind/events/LuaEventBase.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/binding/LuaBindingPool.h"

namespace CV::Lua {

std::string LuaEventBase::ToString() const { return std::string(TypeName()) + " " + TypeName(); }

engine::lua::Ref LuaEventBase::FindMethod_Impl(const LuaTable& indexTable, const std::string& methodName) const {
    engine::lua::Ref fn = indexTable.Get<engine::lua::Ref>(methodName);
    // Anything but a function, nil included, becomes an empty reference, so callers need to test
    // only for LUA_TFUNCTION.
    return fn.Type() == LUA_TFUNCTION ? std::move(fn) : engine::lua::Ref();
}

engine::lua::Ref LuaEventBase::FindMethod(const LuaTable& target, const std::string& methodName, LuaEventListenerMode mode) const {
    if (!target || methodName.empty()) return {};
    // The method is looked up in the table held by the target's "__index" field, not in the target
    // itself. A target without such a table finds nothing, even if it holds a function of that
    // name.
    LuaTable index = target.GetTable("__index");
    if (!index) return {};
    switch (mode) {
        case LuaEventListenerMode::EventDefined:
            return FindMethod_Impl(index, methodName);
        // A fixed argument does not affect the lookup, so these modes share one branch. Only
        // EventDefined goes through FindMethod_Impl.
        case LuaEventListenerMode::Void:
        case LuaEventListenerMode::Object:
        case LuaEventListenerMode::Int:
        case LuaEventListenerMode::Float:
        case LuaEventListenerMode::String:
        case LuaEventListenerMode::Bool: {
            engine::lua::Ref fn = index.Get<engine::lua::Ref>(methodName);
            return fn.Type() == LUA_TFUNCTION ? std::move(fn) : engine::lua::Ref();
        }
    }
    return {};
}

void LuaEventBase::AddListener(const LuaTable& target, engine::lua::Ref function) {
    // The caller keeps its table handle, so the new call is given a clone to own.
    AddCall(GetDelegate(target.Clone(), std::move(function)));
}

void LuaEventBase::DirtyPersistentCalls() {
    // Resolved calls are dropped at once, but resolving again waits for PrepareCalls. Three
    // registrations in a row therefore cost one rebuild, not three.
    m_Calls.ClearPersistent();
    m_CallsDirty = true;
}

void LuaEventBase::RebuildPersistentCalls() {
    // Calls resolved by an earlier, failed resolution go first.
    m_Calls.ClearPersistent();
    m_PersistentCalls.Initialize(m_Calls, *this);
    // Cleared last on purpose: if Initialize throws, the event stays dirty and the next
    // PrepareCalls resolves everything again.
    m_CallsDirty = false;
}

void LuaEventBase::PrepareCalls() {
    // A dirty event resolves all its records afresh. A current one only has its existing
    // persistent calls validated, and only when the list reports dynamic calls.
    if (m_CallsDirty) {
        RebuildPersistentCalls();
    } else if (m_Calls.HasDynamicCalls()) {
        for (const auto& call : m_Calls.persistentCalls()) call->Validate(*this);
    }
    // Has to come after both branches, since either may have changed the calls this step works
    // from.
    m_Calls.RebuildIfNeeded();
}

void LuaEventBase::Invoke(std::span<const std::any> args) {
    LuaEventInvokableCallList::Snapshot calls = PrepareInvoke();
    for (const auto& call : *calls) call->Invoke(args);
}

LuaBinding* LuaEventBase::GetPersistentTarget(std::size_t index) const {
    const LuaEventPersistentCall* call = m_PersistentCalls.GetListener(index);
    // A null listener gives a null target here, and an empty name in the method below, where the
    // register methods would throw on a bad index.
    return call ? call->Target() : nullptr;
}

std::string LuaEventBase::GetPersistentMethodName(std::size_t index) const {
    const LuaEventPersistentCall* call = m_PersistentCalls.GetListener(index);
    return call ? call->MethodName() : std::string();
}

bool LuaEventBase::ValidateRegistration(LuaBinding* target, const std::string& methodName, LuaEventListenerMode mode) const {
    // Misuse throws, while a method the class lacks is only logged and returns false. Looking up
    // the class may require the script's module for the first time, so a failing module throws
    // from here too.
    if (!target) throw ArgumentError("Can not register without LuaBinding.", "target");
    if (methodName.empty()) throw ArgumentError("Can not register null method.", "methodName");
    const LuaTable& classTable = LuaBindingPool::LoadIndexedTable(target->LuaScriptPath()).table();
    if (FindMethod(classTable, methodName, mode).Type() == LUA_TFUNCTION) return true;
    engine::Debug::LogFormat(engine::LogType::Warning, "Could not register listener {0}.{1} on {2} the method could not be found.",
                             target->LuaScriptPath(), methodName, target->gameObject() ? target->gameObject()->name() : target->name());
    return false;
}

void LuaEventBase::CheckIndex(std::size_t index) const {
    // Valid indices run from 0 to Count() - 1: with two records, 1 passes and 2 throws. An event
    // without records refuses every index.
    if (index >= m_PersistentCalls.Count())
        throw std::out_of_range(engine::Format("Persistent call index {0} is out of range (the event has {1}).", index,
                                               m_PersistentCalls.Count()));
}

void LuaEventBase::AddPersistentListener() { m_PersistentCalls.AddListener(); }

bool LuaEventBase::AddPersistentListener(LuaBinding* target, const std::string& methodName) {
    // The blank record is appended before the method is checked. With two records the new one gets
    // index 2, and if validation then refuses the method, the count stays at three with that
    // record unregistered.
    AddPersistentListener();
    return RegisterPersistentListener(m_PersistentCalls.Count() - 1, target, methodName);
}

bool LuaEventBase::RegisterPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName) {
    CheckIndex(index);
    // Validation comes before any change, so a refused registration leaves the record and the
    // already resolved calls as they were.
    if (!ValidateRegistration(target, methodName, LuaEventListenerMode::EventDefined)) return false;
    m_PersistentCalls.RegisterEventPersistentListener(index, target, methodName);
    DirtyPersistentCalls();
    return true;
}

bool LuaEventBase::AddVoidPersistentListener(LuaBinding* target, const std::string& methodName) {
    AddPersistentListener();
    return RegisterVoidPersistentListener(m_PersistentCalls.Count() - 1, target, methodName);
}

bool LuaEventBase::RegisterVoidPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName) {
    CheckIndex(index);
    if (!ValidateRegistration(target, methodName, LuaEventListenerMode::Void)) return false;
    m_PersistentCalls.RegisterVoidPersistentListener(index, target, methodName);
    DirtyPersistentCalls();
    return true;
}

void LuaEventBase::RegisterVoidPersistentListenerWithoutValidation(std::size_t index, LuaBinding* target, const std::string& methodName) {
    CheckIndex(index);
    // Only the index is checked. A null target or an unknown method name is passed on to the
    // record as it is, without a warning.
    m_PersistentCalls.RegisterVoidPersistentListener(index, target, methodName);
    DirtyPersistentCalls();
}

// Generates an Add and a Register method for one argument type; Kind forms the method names, Type
// is the C++ argument and Mode the listener mode used for validation. Kind Int, for example,
// yields AddIntPersistentListener and RegisterIntPersistentListener. The argument is taken by
// value and moved along, which spares texts a further copy.
#define CV_LUAEVENT_ARG_LISTENER(Kind, Type, Mode)                                                                    \
    bool LuaEventBase::Add##Kind##PersistentListener(LuaBinding* target, const std::string& methodName, Type argument) { \
        AddPersistentListener();                                                                                       \
        return Register##Kind##PersistentListener(m_PersistentCalls.Count() - 1, target, methodName, std::move(argument)); \
    }                                                                                                                  \
    bool LuaEventBase::Register##Kind##PersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName, \
                                                          Type argument) {                                             \
        CheckIndex(index);                                                                                             \
        if (!ValidateRegistration(target, methodName, LuaEventListenerMode::Mode)) return false;                      \
        m_PersistentCalls.Register##Kind##PersistentListener(index, target, methodName, std::move(argument));          \
        DirtyPersistentCalls();                                                                                        \
        return true;                                                                                                   \
    }

CV_LUAEVENT_ARG_LISTENER(Int, std::int32_t, Int)
CV_LUAEVENT_ARG_LISTENER(Float, float, Float)
CV_LUAEVENT_ARG_LISTENER(Bool, bool, Bool)
CV_LUAEVENT_ARG_LISTENER(String, std::string, String)
#undef CV_LUAEVENT_ARG_LISTENER

bool LuaEventBase::RegisterObject(std::size_t index, LuaBinding* target, const std::string& methodName, engine::Object* argument) {
    // Follows the same steps as the generated Register methods. The argument itself is not
    // checked, so null is accepted as the fixed object.
    CheckIndex(index);
    if (!ValidateRegistration(target, methodName, LuaEventListenerMode::Object)) return false;
    m_PersistentCalls.RegisterObjectPersistentListener(index, target, methodName, argument);
    DirtyPersistentCalls();
    return true;
}

void LuaEventBase::RemovePersistentListener(LuaBinding* target, const std::string& methodName) {
    if (methodName.empty()) return;
    // Only an actual removal marks the event dirty; when nothing matches, the resolved calls stay
    // in use.
    if (m_PersistentCalls.RemoveListeners(target, methodName)) DirtyPersistentCalls();
}

void LuaEventBase::RemovePersistentListener(std::size_t index) {
    CheckIndex(index);
    m_PersistentCalls.RemoveListener(index);
    DirtyPersistentCalls();
}

void LuaEventBase::UnregisterPersistentListener(std::size_t index) {
    CheckIndex(index);
    m_PersistentCalls.UnregisterPersistentListener(index);
    DirtyPersistentCalls();
}

}  // namespace CV::Lua
