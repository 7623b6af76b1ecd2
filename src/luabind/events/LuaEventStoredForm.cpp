/*
 * Fills an event's stored calls from JSON, or from another event when a component is cloned. Both
 * paths clear the receiving event, build the calls one at a time in source order, and finish with
 * OnAfterDeserialize once the list is complete. Object references go through the template resolver
 * on reading and through the clone map on copying.
 */
#include "luabind/events/LuaEventStoredForm.h"

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "luabind/binding/LuaBinding.h"

namespace CV::Lua {

namespace {

void Warn(const std::string& what, const nlohmann::json& value) {
    engine::Debug::LogFormat(engine::LogType::Warning, "Lua event: {0} is malformed and skipped: {1}", what, value.dump());
}

// A missing mode is accepted and leaves the caller's value, EventDefined for a new call. The range
// check counts on Bool being the highest enumerator: one added after it would be refused here.
bool ReadMode(const nlohmann::json& call, LuaEventListenerMode& mode) {
    auto it = call.find("m_Mode");
    if (it == call.end()) return true;
    if (!it->is_number_integer()) return false;
    long long value = it->get<long long>();
    if (value < 0 || value > static_cast<long long>(LuaEventListenerMode::Bool)) return false;
    mode = static_cast<LuaEventListenerMode>(value);
    return true;
}

}  // namespace

void LuaEventStoredForm::Read(const nlohmann::json& data, const engine::content::TemplateResolver& resolver, LuaEventBase& event) {
    using engine::serialized::Read;
    event.persistentCalls().Clear();
    // For data that is no object, group equals end, neither branch below runs, and the event ends
    // up empty without a warning.
    auto group = data.is_object() ? data.find("m_PersistentCalls") : data.end();
    if (group != data.end() && group->is_object()) {
        auto calls = group->find("m_Calls");
        if (calls != group->end() && !calls->is_array()) Warn("m_Calls", *calls);
        if (calls != group->end() && calls->is_array()) {
            for (const auto& entry : *calls) {
                LuaEventPersistentCall call;
                // A refused entry leaves no gap: with the second of three malformed, the third
                // lands at index 1.
                if (!entry.is_object() || !ReadMode(entry, call.m_Mode)) {
                    Warn("a persistent call", entry);
                    continue;
                }
                resolver.Read(entry, "m_Target", call.m_Target);
                Read(entry, "m_MethodName", call.m_MethodName);
                if (auto args = entry.find("m_Arguments"); args != entry.end() && args->is_object()) {
                    LuaEventArgumentCache& cache = call.m_Arguments;
                    resolver.Read(*args, "m_ObjectArgument", cache.m_ObjectArgument);
                    Read(*args, "m_ObjectArgumentAssemblyTypeName", cache.m_ObjectArgumentAssemblyTypeName);
                    Read(*args, "m_IntArgument", cache.m_IntArgument);
                    Read(*args, "m_FloatArgument", cache.m_FloatArgument);
                    Read(*args, "m_StringArgument", cache.m_StringArgument);
                    Read(*args, "m_BoolArgument", cache.m_BoolArgument);
                }
                event.persistentCalls().AddListener(std::move(call));
            }
        }
    } else if (group != data.end()) {
        Warn("m_PersistentCalls", *group);
    }
    event.OnAfterDeserialize();
}

void LuaEventStoredForm::Copy(const LuaEventBase& source, LuaEventBase& target, const engine::content::CloneMap& map) {
    // Clearing comes before the source is read, so source and target must be different events.
    target.persistentCalls().Clear();
    for (const auto& original : source.persistentCalls().GetListeners()) {
        LuaEventPersistentCall call = original;
        // The copy above still refers to the original's objects, so both object references are
        // mapped; name, mode and plain arguments stay as copied.
        call.m_Target = map.Map(original.m_Target);
        call.m_Arguments.m_ObjectArgument = map.Map(original.m_Arguments.m_ObjectArgument);
        target.persistentCalls().AddListener(std::move(call));
    }
    target.OnAfterDeserialize();
}

void ReadLuaEvent(const nlohmann::json& data, const char* field, const engine::content::TemplateResolver& resolver, LuaEventBase& event) {
    auto it = data.find(field);
    // An absent field returns before anything is cleared, so the event keeps the calls it has.
    if (it != data.end()) LuaEventStoredForm::Read(*it, resolver, event);
}

}  // namespace CV::Lua
