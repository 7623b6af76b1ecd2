#pragma once
// A handler added to an event of another component, remembered with the component it was
// added to: removing it always reaches that very source (or nothing, once the source is gone),
// whatever the holder's cached source has become since.
#include <type_traits>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

namespace CV::UILuaEvents {

template <typename Source, typename Event>
class SourceSubscription {
public:
    using Handler = typename Event::Handler;
    using Accessor = Event& (*)(Source&);

    explicit SourceSubscription(Accessor event) : m_Event(event) {}
    SourceSubscription(const SourceSubscription&) = delete;
    SourceSubscription& operator=(const SourceSubscription&) = delete;
    ~SourceSubscription() { Unsubscribe(); }

    // Moves the subscription to source (none: just removes it).
    void Subscribe(Source* source, Handler handler) {
        Unsubscribe();
        if (!source) return;
        m_Event(*source).Add(handler);
        m_Source = engine::ObjRef<Source>(source);
        m_Handler = std::move(handler);
    }
    void Unsubscribe() {
        if (Source* source = m_Source.Get()) m_Event(*source).Remove(m_Handler);
        m_Source.Reset();
        m_Handler = Handler();
    }
    Source* source() const { return m_Source.Get(); }

private:
    Accessor m_Event;
    engine::ObjRef<Source> m_Source;
    Handler m_Handler;
};

// A handler that reaches its holder through a weak handle: a call that comes late (from a
// running invoke's copy of the listener list) after the holder is gone does nothing.
template <typename Holder, typename Owner, typename... Args>
    requires std::is_base_of_v<Owner, Holder>
engine::Delegate<void(Args...)> WeakHandler(Holder* holder, void (Owner::*method)(Args...)) {
    engine::ObjRef<Holder> ref(holder);
    return engine::Delegate<void(Args...)>(
        [ref, method](Args... args) {
            if (Holder* h = ref.Get()) (h->*method)(args...);
        },
        engine::DelegateKey::Unique());
}

}  // namespace CV::UILuaEvents
