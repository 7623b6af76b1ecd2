/*
 * Turns stored calls, each a target binding, method name, mode and argument, into bound calls that
 * can be invoked. The group edits its entries by index; Initialize later walks them,
 * GetRuntimeCall searches the target and the bindings above it for the method, and Bind builds the
 * call kind that the mode asks for. Resolution happens once for many invokes, so an edit shows
 * only after the event's stored calls have been dirtied and resolved again.
 */
#include "luabind/events/LuaEventPersistentCall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/events/LuaEventBase.h"

namespace CV::Lua {

LuaBinding* LuaEventPersistentCall::Target() const { return m_Target.Get(); }

// Says only that a lookup is worth trying; whether the method exists is found out in
// GetRuntimeCall.
bool LuaEventPersistentCall::IsValid() const {
    LuaBinding* target = m_Target.Get();
    return target && !target->IsDestroying() && !m_MethodName.empty();
}

void LuaEventPersistentCall::RegisterPersistentListener(LuaBinding* target, std::string methodName) {
    m_Target = engine::ObjRef<LuaBinding>(target);
    m_MethodName = std::move(methodName);
}

// Mode and arguments stay as they were. The empty name alone makes IsValid fail, so the entry
// keeps its place but binds nothing.
void LuaEventPersistentCall::UnregisterPersistentListener() {
    m_Target.Reset();
    m_MethodName.clear();
}

namespace {

// The nearest binding on the parent object or above it, counting active objects only.
LuaBinding* BindingAbove(LuaBinding* binding) {
    // The search starts at the parent because a search from the binding's own object could return
    // the same binding again, and the loop in GetRuntimeCall would not end. A root object gives
    // null and ends it.
    engine::Transform* parent = binding->transform() ? binding->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponentInParent<LuaBinding>(false) : nullptr;
}

}  // namespace

// The first function found wins: the binding's instance table, then its controller, then the same
// two on the next binding above. If the target has no such method but its parent's controller
// does, the call is bound to the parent's controller and follows the parent, not the stored
// target. Null means the target is gone or nothing matched.
std::shared_ptr<LuaEventBaseInvokableCall> LuaEventPersistentCall::GetRuntimeCall(LuaEventBase& event) const {
    LuaBinding* target = m_Target.Get();
    if (!target) return nullptr;
    for (LuaBinding* binding = target; binding; binding = BindingAbove(binding)) {
        // Taken before Table(), which may run the binding's initialisation; the raw pointer could
        // not show afterwards that the object is gone.
        engine::ObjRef<LuaBinding> keep(binding);
        const LuaTable& instance = binding->Table();
        if (!keep) return nullptr;  // its initialisation destroyed it
        if (engine::lua::Ref fn = event.FindMethod(instance, m_MethodName, m_Mode); fn.Type() == LUA_TFUNCTION)
            return Bind(event, instance.Clone(), std::move(fn));
        const LuaTable& controller = binding->Controller();
        if (engine::lua::Ref fn = event.FindMethod(controller, m_MethodName, m_Mode); fn.Type() == LUA_TFUNCTION) {
            auto call = Bind(event, controller.Clone(), std::move(fn));
            // Marked before the call reaches the list, since AddPersistentInvokableCall reads
            // IsDynamic() once to set kDynamic. Calls bound to an instance table are not marked
            // and keep that table until the next resolution.
            if (call) call->MarkDynamic(binding, m_MethodName, m_Mode);
            return call;
        }
    }
    return nullptr;
}

// Cached kinds receive their argument here, so changing a stored argument later does not alter a
// call that is already bound.
std::shared_ptr<LuaEventBaseInvokableCall> LuaEventPersistentCall::Bind(LuaEventBase& event, LuaTable table,
                                                                        engine::lua::Ref function) const {
    switch (m_Mode) {
        case LuaEventListenerMode::EventDefined:
            // The one mode in which the event's own values reach the function, so the concrete
            // event has to supply the typed call.
            return event.GetDelegate(std::move(table), std::move(function));
        case LuaEventListenerMode::Void:
            return std::make_shared<LuaEventInvokableCall<>>(std::move(table), std::move(function));
        case LuaEventListenerMode::Int:
            return std::make_shared<LuaEventCachedInvokableCall<std::int32_t>>(std::move(table), std::move(function),
                                                                              m_Arguments.IntArgument());
        case LuaEventListenerMode::Float:
            return std::make_shared<LuaEventCachedInvokableCall<float>>(std::move(table), std::move(function),
                                                                       m_Arguments.FloatArgument());
        case LuaEventListenerMode::String:
            return std::make_shared<LuaEventCachedInvokableCall<std::string>>(std::move(table), std::move(function),
                                                                             m_Arguments.StringArgument());
        case LuaEventListenerMode::Bool:
            return std::make_shared<LuaEventCachedInvokableCall<bool>>(std::move(table), std::move(function),
                                                                      m_Arguments.BoolArgument());
        case LuaEventListenerMode::Object:
            return std::make_shared<LuaEventCachedInvokableCall<engine::ObjRef<engine::Object>>>(
                std::move(table), std::move(function), m_Arguments.ObjectArgumentRef());
    }
    // Reached only by a mode value outside the enumeration, such as 7; Initialize then adds no
    // call.
    return nullptr;
}

// Null past the end. The pointer goes into the vector, so it must not be kept across an add or a
// removal.
LuaEventPersistentCall* LuaEventPersistentCallGroup::GetListener(std::size_t index) {
    return index < m_Calls.size() ? &m_Calls[index] : nullptr;
}
const LuaEventPersistentCall* LuaEventPersistentCallGroup::GetListener(std::size_t index) const {
    return index < m_Calls.size() ? &m_Calls[index] : nullptr;
}

LuaEventPersistentCall& LuaEventPersistentCallGroup::AddListener() { return m_Calls.emplace_back(); }
LuaEventPersistentCall& LuaEventPersistentCallGroup::AddListener(LuaEventPersistentCall call) {
    return m_Calls.emplace_back(std::move(call));
}

// Later entries move down: after removing index 0 of three, the old index 1 is 0.
bool LuaEventPersistentCallGroup::RemoveListener(std::size_t index) {
    if (index >= m_Calls.size()) return false;
    m_Calls.erase(m_Calls.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// Removes every entry with this target and name, whatever its mode or argument, and returns true
// if at least one went.
bool LuaEventPersistentCallGroup::RemoveListeners(LuaBinding* target, const std::string& methodName) {
    engine::ObjRef<LuaBinding> ref(target);
    return std::erase_if(m_Calls, [&](const LuaEventPersistentCall& c) { return c.TargetRef() == ref && c.MethodName() == methodName; }) > 0;
}

// Unlike RemoveListener, this leaves the entry in the list, so the other indices stay valid.
bool LuaEventPersistentCallGroup::UnregisterPersistentListener(std::size_t index) {
    LuaEventPersistentCall* call = GetListener(index);
    if (!call) return false;
    call->UnregisterPersistentListener();
    return true;
}

// The shared first half of the Register methods. It overwrites an existing entry and never
// appends; an index out of range changes nothing and gives null, which the callers return as
// false. Nothing here tells the event that its resolved calls are stale, so code editing through
// persistentCalls() must call DirtyPersistentCalls() itself.
LuaEventPersistentCall* LuaEventPersistentCallGroup::Fill(std::size_t index, LuaBinding* target, const std::string& methodName,
                                                          LuaEventListenerMode mode) {
    LuaEventPersistentCall* call = GetListener(index);
    if (!call) return nullptr;
    call->RegisterPersistentListener(target, methodName);
    call->set_Mode(mode);
    return call;
}

bool LuaEventPersistentCallGroup::RegisterEventPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName) {
    return Fill(index, target, methodName, LuaEventListenerMode::EventDefined) != nullptr;
}
bool LuaEventPersistentCallGroup::RegisterVoidPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName) {
    return Fill(index, target, methodName, LuaEventListenerMode::Void) != nullptr;
}
bool LuaEventPersistentCallGroup::RegisterIntPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName,
                                                                std::int32_t argument) {
    LuaEventPersistentCall* call = Fill(index, target, methodName, LuaEventListenerMode::Int);
    // Bind reads just the argument that the mode selects, so values left in the others by an
    // earlier registration are not passed.
    if (call) call->Arguments().set_IntArgument(argument);
    return call != nullptr;
}
bool LuaEventPersistentCallGroup::RegisterFloatPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName,
                                                                  float argument) {
    LuaEventPersistentCall* call = Fill(index, target, methodName, LuaEventListenerMode::Float);
    if (call) call->Arguments().set_FloatArgument(argument);
    return call != nullptr;
}
bool LuaEventPersistentCallGroup::RegisterBoolPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName,
                                                                 bool argument) {
    LuaEventPersistentCall* call = Fill(index, target, methodName, LuaEventListenerMode::Bool);
    if (call) call->Arguments().set_BoolArgument(argument);
    return call != nullptr;
}
bool LuaEventPersistentCallGroup::RegisterStringPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName,
                                                                   std::string argument) {
    LuaEventPersistentCall* call = Fill(index, target, methodName, LuaEventListenerMode::String);
    if (call) call->Arguments().set_StringArgument(std::move(argument));
    return call != nullptr;
}
bool LuaEventPersistentCallGroup::RegisterObjectPersistentListener(std::size_t index, LuaBinding* target, const std::string& methodName,
                                                                   engine::Object* argument) {
    LuaEventPersistentCall* call = Fill(index, target, methodName, LuaEventListenerMode::Object);
    if (call) call->Arguments().set_ObjectArgument(argument);
    return call != nullptr;
}

// Appends in stored order and does not clear invokableList first; resolving twice without
// ClearPersistent() would make each listener run twice.
void LuaEventPersistentCallGroup::Initialize(LuaEventInvokableCallList& invokableList, LuaEventBase& event) const {
    // A hook run by a resolution may edit the stored calls: walk a copy.
    const std::vector<LuaEventPersistentCall> calls = m_Calls;
    for (const auto& call : calls) {
        // Tested at each entry's turn, because resolving an earlier one may have destroyed this
        // target.
        if (!call.IsValid()) continue;
        // An entry whose method is not found is left out without an error and tried again at the
        // next resolution.
        if (auto bound = call.GetRuntimeCall(event)) invokableList.AddPersistentInvokableCall(std::move(bound));
    }
}

}  // namespace CV::Lua
