#pragma once
// A serialized event: calls stored with an object template plus runtime listeners.
//   {"m_PersistentCalls": [{"m_Target": {"$ref": 4}, "m_MethodName": "OnViewportCellChanged"}]}
// A stored call names a method of its target's type in PersistentMethods; it gets the
// event's values, or nothing, or its own stored argument ("m_Arguments": {"m_IntArgument",
// "m_FloatArgument", "m_StringArgument", "m_BoolArgument"}) when the method takes one.
// Invoke runs the stored calls in stored order, then the listeners in order of addition,
// over a snapshot; a throwing call is logged and the others still run.
#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Delegate.h"
#include "engine/core/Guard.h"
#include "engine/core/Object.h"
#include "engine/core/PersistentMethods.h"

namespace engine {

struct PersistentArgument {
    int m_IntArgument = 0;
    float m_FloatArgument = 0;
    std::string m_StringArgument;
    bool m_BoolArgument = false;
};

struct PersistentCall {
    ObjRef<Object> m_Target;
    std::string m_MethodName;
    bool m_HasArguments = false;
    PersistentArgument m_Arguments;
};

class PersistentEventBase {
public:
    std::size_t GetPersistentEventCount() const { return m_Calls ? m_Calls->size() : 0; }
    const PersistentCall* GetPersistentCall(std::size_t index) const;
    void AddPersistentCall(PersistentCall call);
    void ClearPersistentCalls() { m_Calls.reset(); }

    // The template the stored calls came from, named in warnings.
    const std::string& source() const { return m_Source; }
    void set_source(std::string source) { m_Source = std::move(source); }

    // Replaces the stored calls with those of the event's stored form (malformed entries
    // are logged and skipped). resolver.Resolve(json) gives the object of {"$ref": ID}.
    template <typename Resolver>
    void Read(const nlohmann::json& data, const Resolver& resolver) {
        std::string source;
        if constexpr (requires { resolver.TemplateName(); }) source = resolver.TemplateName();
        ReadCalls(data, [&](const nlohmann::json& ref) -> Object* { return resolver.Resolve(ref); }, std::move(source));
    }
    // Reads data[field] when present.
    template <typename Resolver>
    void Read(const nlohmann::json& data, const char* field, const Resolver& resolver) {
        if (!data.is_object()) return;
        if (auto it = data.find(field); it != data.end()) Read(*it, resolver);
    }
    // Copies the stored calls of a cloned tree; map.Map(Object*) gives a target's copy.
    template <typename Map>
    void CopyPersistentFrom(const PersistentEventBase& other, const Map& map) {
        ClearPersistentCalls();
        m_Source = other.m_Source;
        for (std::size_t i = 0; i < other.GetPersistentEventCount(); ++i) {
            PersistentCall call = *other.GetPersistentCall(i);
            call.m_Target = ObjRef<Object>(map.Map(call.m_Target.Get()));
            AddPersistentCall(std::move(call));
        }
    }

protected:
    enum class Form { Unresolved, Values, None, Int, Float, String, Bool, Missing };
    struct Stored {
        PersistentCall call;
        std::shared_ptr<const PersistentMethods::Entry> entry;
        Form form = Form::Unresolved;
        bool warned = false;
    };
    using StoredList = std::vector<Stored>;

    // The snapshot an invoke walks.
    std::shared_ptr<StoredList> StoredSnapshot() const { return m_Calls; }
    // Finds the stored call's method (values signature first); warns once and answers
    // null when the target is gone or has no such method.
    Object* Prepare(Stored& s, std::type_index valuesSignature) const;
    static void InvokeStoredArgument(const Stored& s, Object& target);

private:
    void ReadCalls(const nlohmann::json& data, const std::function<Object*(const nlohmann::json&)>& resolve, std::string source);
    void Warn(Stored& s, const char* reason) const;

    std::shared_ptr<StoredList> m_Calls;
    std::string m_Source;
};

template <typename... Args>
class PersistentEvent : public PersistentEventBase {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) {
        if (!handler) return;
        auto next = m_Handlers ? std::make_shared<List>(*m_Handlers) : std::make_shared<List>();
        next->push_back(std::move(handler));
        m_Handlers = std::move(next);
    }
    // Removes the last occurrence of an equal listener; false when there is none.
    bool Remove(const Handler& handler) {
        if (!m_Handlers) return false;
        auto it = std::find(m_Handlers->rbegin(), m_Handlers->rend(), handler);
        if (it == m_Handlers->rend()) return false;
        auto next = std::make_shared<List>(*m_Handlers);
        next->erase(next->begin() + (std::distance(it, m_Handlers->rend()) - 1));
        m_Handlers = next->empty() ? nullptr : std::move(next);
        return true;
    }
    // Drops the runtime listeners; stored calls stay.
    void RemoveAllListeners() { m_Handlers.reset(); }
    void Clear() { m_Handlers.reset(); }
    bool empty() const { return !m_Handlers && GetPersistentEventCount() == 0; }
    std::size_t listenerCount() const { return m_Handlers ? m_Handlers->size() : 0; }

    void Invoke(Args... args) const {
        auto stored = StoredSnapshot();
        auto handlers = m_Handlers;
        if (stored) {
            for (Stored& s : *stored) {
                Object* target = Prepare(s, typeid(void(std::decay_t<Args>...)));
                if (!target) continue;
                Guarded([&] { Call(s, *target, args...); });
            }
        }
        if (handlers) {
            for (const Handler& h : *handlers) Guarded([&] { h(args...); });
        }
    }

    PersistentEvent& operator+=(Handler h) { Add(std::move(h)); return *this; }
    PersistentEvent& operator-=(const Handler& h) { Remove(h); return *this; }

private:
    using List = std::vector<Handler>;

    static void Call(const Stored& s, Object& target, const Args&... args) {
        if (s.form == Form::Values) {
            std::any_cast<const std::function<void(Object&, std::decay_t<Args>...)>&>(s.entry->call)(target, args...);
        } else {
            InvokeStoredArgument(s, target);
        }
    }

    std::shared_ptr<const List> m_Handlers;
};

}  // namespace engine
