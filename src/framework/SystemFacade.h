#pragma once
// The slot behind a static service facade: the current system or none.
// Setting a new system stores it first and only then disposes the old one, so a dispose
// that reaches back into the facade sees the new system and cannot dispose anything twice.
// A system's destruction hook calls Release(this), which clears the slot only while it
// still points at that system.
#include <type_traits>
#include <utility>

#include "framework/SystemBase.h"

namespace CV {

// A plain slot for facades used from the main thread only.
template <typename T>
class PlainSlot {
public:
    T* Peek() const { return m_Target; }
    T* Exchange(T* next) { return std::exchange(m_Target, next); }
    bool ClearIf(T* expected) {
        if (!expected || m_Target != expected) return false;
        m_Target = nullptr;
        return true;
    }

private:
    T* m_Target = nullptr;
};

template <typename T, typename Slot = PlainSlot<T>>
class SystemFacade {
public:
    T* Get() const { return m_Slot.Peek(); }

    void Set(T* system) {
        if (m_Slot.Peek() == system) return;
        T* previous = m_Slot.Exchange(system);
        if (previous) Dispose(previous);
    }

    bool Release(T* system) { return m_Slot.ClearIf(system); }

    Slot& slot() { return m_Slot; }
    const Slot& slot() const { return m_Slot; }

private:
    static void Dispose(T* system) {
        if constexpr (requires { system->DisposeSystem(); }) {
            system->DisposeSystem();
        } else if (auto* base = dynamic_cast<SystemBase*>(system)) {
            // Systems that are not framework systems (test doubles) stay with their owner.
            base->Dispose();
        }
    }

    Slot m_Slot;
};

}  // namespace CV
