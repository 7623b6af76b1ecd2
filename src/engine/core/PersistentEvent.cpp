/*
 * Loads an event's stored calls from JSON and, at invoke time, binds them to registered methods.
 * ReadCalls builds a shared list of unresolved calls. PersistentEvent::Invoke walks that list,
 * lets Prepare look each method up in PersistentMethods and cache it in the list element, and
 * hands forms other than Form::Values to InvokeStoredArgument. Adding or reading calls swaps in a
 * new list, so an Invoke already under way keeps walking the old one.
 */
#include "engine/core/PersistentEvent.h"

#include "engine/core/Debug.h"

namespace engine {

namespace {

using Json = nlohmann::json;

void WarnMalformed(const std::string& source, const Json& value) {
    Debug::LogFormat(LogType::Warning, "Template {0}: a stored event call is malformed and skipped: {1}",
                     source.empty() ? "(none)" : source, value.dump());
}

// A missing field, or one of another JSON type, leaves out untouched, so the argument keeps its
// default from PersistentArgument.
template <typename T>
void ReadField(const Json& data, const char* field, T& out) {
    auto it = data.find(field);
    if (it == data.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) out = it->get<std::string>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (it->is_number_integer()) {
            long long v = it->get<long long>();
            // A whole number outside the range of int, such as 3000000000, is ignored rather than
            // narrowed, and the default stays.
            if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<int>(v);
        }
    } else {
        if (it->is_number()) out = it->get<float>();
    }
}

}  // namespace

// The pointer leads into the current list, so it must not be kept across a call that adds, reads
// or clears stored calls.
const PersistentCall* PersistentEventBase::GetPersistentCall(std::size_t index) const {
    if (!m_Calls || index >= m_Calls->size()) return nullptr;
    return &(*m_Calls)[index].call;
}

void PersistentEventBase::AddPersistentCall(PersistentCall call) {
    // The list is copied, not grown in place, because an Invoke may hold it as its snapshot. The
    // copied elements keep their resolved entry, form and warned flag.
    auto next = m_Calls ? std::make_shared<StoredList>(*m_Calls) : std::make_shared<StoredList>();
    next->push_back(Stored{std::move(call), nullptr, Form::Unresolved, false});
    m_Calls = std::move(next);
}

void PersistentEventBase::ReadCalls(const Json& data, const std::function<Object*(const Json&)>& resolve, std::string source) {
    // Clearing comes first, so data that turns out to be malformed leaves the event without stored
    // calls instead of with the previous ones.
    ClearPersistentCalls();
    m_Source = std::move(source);
    if (!data.is_object()) {
        WarnMalformed(m_Source, data);
        return;
    }
    auto group = data.find("m_PersistentCalls");
    // An absent or null group simply means no stored calls and is not logged.
    if (group == data.end() || group->is_null()) return;
    // Both the plain list and the grouped form {"m_Calls": [...]}.
    const Json* calls = &*group;
    if (group->is_object()) {
        auto inner = group->find("m_Calls");
        if (inner == group->end()) return;
        calls = &*inner;
    }
    if (!calls->is_array()) {
        WarnMalformed(m_Source, *calls);
        return;
    }
    auto list = std::make_shared<StoredList>();
    for (const Json& entry : *calls) {
        auto name = entry.is_object() ? entry.find("m_MethodName") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string()) {
            WarnMalformed(m_Source, entry);
            continue;
        }
        PersistentCall call;
        call.m_MethodName = name->get<std::string>();
        // An entry without m_Target is still stored; the target is checked only in Prepare, when
        // the event is invoked.
        if (auto target = entry.find("m_Target"); target != entry.end()) call.m_Target = ObjRef<Object>(resolve(*target));
        if (auto args = entry.find("m_Arguments"); args != entry.end() && args->is_object()) {
            // Even an empty m_Arguments object sets this, so a method taking an int can then be
            // bound and receives 0.
            call.m_HasArguments = true;
            ReadField(*args, "m_IntArgument", call.m_Arguments.m_IntArgument);
            ReadField(*args, "m_FloatArgument", call.m_Arguments.m_FloatArgument);
            ReadField(*args, "m_StringArgument", call.m_Arguments.m_StringArgument);
            ReadField(*args, "m_BoolArgument", call.m_Arguments.m_BoolArgument);
        }
        list->push_back(Stored{std::move(call), nullptr, Form::Unresolved, false});
    }
    m_Calls = list->empty() ? nullptr : std::move(list);
}

void PersistentEventBase::Warn(Stored& s, const char* reason) const {
    // The flag covers all reasons together: once a call has been reported for a missing target, a
    // later missing method stays silent.
    if (s.warned) return;
    s.warned = true;
    Debug::LogFormat(LogType::Warning, "Template {0}: stored event call {1} skipped: {2}.", m_Source.empty() ? "(none)" : m_Source,
                     s.call.m_MethodName, reason);
}

Object* PersistentEventBase::Prepare(Stored& s, std::type_index valuesSignature) const {
    Object* target = s.call.m_Target.Get();
    if (!target) {
        Warn(s, "its target is missing");
        return nullptr;
    }
    // The cached method is reused only while it accepts the present target. A call marked Missing
    // is looked up again on each invoke, so a method registered later is still found.
    if (s.form != Form::Unresolved && s.form != Form::Missing && s.entry && s.entry->accepts(*target)) return target;
    struct Candidate {
        Form form;
        std::type_index signature;
    };
    // The order decides between overloads: the event's own values win, then the method without
    // parameters, then the stored argument. For an event of int, a method taking an int gets the
    // event's value even if the call stores 5; for an event without values it gets the 5.
    const Candidate candidates[] = {
        {Form::Values, valuesSignature},          {Form::None, typeid(void())},
        {Form::Int, typeid(void(int))},           {Form::Float, typeid(void(float))},
        {Form::String, typeid(void(std::string))}, {Form::Bool, typeid(void(bool))},
    };
    for (const Candidate& c : candidates) {
        // A stored argument is offered only by a call that carries one.
        if (c.form > Form::None && !s.call.m_HasArguments) break;
        if (auto entry = PersistentMethods::Find(*target, s.call.m_MethodName, c.signature)) {
            s.entry = std::move(entry);
            s.form = c.form;
            return target;
        }
    }
    s.form = Form::Missing;
    s.entry.reset();
    Warn(s, PersistentMethods::Has(*target, s.call.m_MethodName) ? "the method does not take these values"
                                                                  : "the target's type has no such method");
    return nullptr;
}

// Needs a call that Prepare has just resolved. Each any_cast names the exact function type
// belonging to the signature that Prepare matched for that form; any other type would throw
// std::bad_any_cast.
void PersistentEventBase::InvokeStoredArgument(const Stored& s, Object& target) {
    const PersistentArgument& a = s.call.m_Arguments;
    switch (s.form) {
        case Form::None: std::any_cast<const std::function<void(Object&)>&>(s.entry->call)(target); break;
        case Form::Int: std::any_cast<const std::function<void(Object&, int)>&>(s.entry->call)(target, a.m_IntArgument); break;
        case Form::Float: std::any_cast<const std::function<void(Object&, float)>&>(s.entry->call)(target, a.m_FloatArgument); break;
        case Form::String:
            std::any_cast<const std::function<void(Object&, std::string)>&>(s.entry->call)(target, a.m_StringArgument);
            break;
        case Form::Bool: std::any_cast<const std::function<void(Object&, bool)>&>(s.entry->call)(target, a.m_BoolArgument); break;
        default: break;
    }
}

}  // namespace engine
