/*
 * Turns the enabled switch and the object's active state into lifecycle callbacks, and keeps the
 * list that the frame loop walks. Changes of either kind end in RefreshEnabledState, which runs
 * Awake once and then ties OnEnable and OnDisable to joining and leaving the list. Start is queued
 * on enabling and runs later from RunStarts; ForEachStarted passes over behaviours that have not
 * got that far. The list and the queue live in one static ListState, used without a lock.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/BehaviourList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Routine.h"

namespace engine {

namespace {
struct ListState {
    std::vector<Behaviour*> items;
    std::vector<ObjRef<Behaviour>> starts;
    // Depth of nested walks; entries must not shift while it is above zero.
    int walking = 0;
    bool holes = false;
};
ListState& L() {
    static ListState s;
    return s;
}
}  // namespace

void BehaviourList::Compact() {
    auto& l = L();
    // Closing holes moves later entries down, so it waits for the outermost walk to end; otherwise
    // an index loop would skip a behaviour.
    if (l.walking > 0 || !l.holes) return;
    std::erase(l.items, nullptr);
    for (std::size_t i = 0; i < l.items.size(); ++i) l.items[i]->m_ListIndex = static_cast<int>(i);
    l.holes = false;
}

void Behaviour::set_enabled(bool value) {
    if (m_Enabled == value) return;
    m_Enabled = value;
    RefreshEnabledState();
}

bool Behaviour::isActiveAndEnabled() const {
    return m_Enabled && gameObject() && gameObject()->activeInHierarchy() && m_EnabledCalled;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Routines::Start(std::move(routine), this); }

void Behaviour::StopAllCoroutines() { Routines::StopAll(this); }

void Behaviour::SendDidApplyAnimationProperties(GameObject* go) {
    if (!go) return;
    // A hook may add or remove components: walk a copy, skip the dead.
    std::vector<ObjRef<Behaviour>> list;
    for (Component* c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->IsDestroying()) list.emplace_back(b);
    for (auto& ref : list)
        if (Behaviour* b = ref.Get()) Guarded([b] { b->OnDidApplyAnimationProperties(); });
}

void Behaviour::OnAttached() { RefreshEnabledState(); }

void Behaviour::OnHierarchyActiveChanged(bool active) {
    // Deactivating the object ends its routines, whereas set_enabled(false) leaves them running.
    if (!active) Routines::StopAll(this);
    RefreshEnabledState();
}

void Behaviour::RefreshEnabledState() {
    if (IsDestroying() && !m_EnabledCalled) return;
    GameObject* go = gameObject();
    bool active = go && go->activeInHierarchy() && !IsDestroying();
    if (active && !m_Awoken) {
        // Set before the call, so a set_enabled inside Awake re-enters here without running Awake
        // again.
        m_Awoken = true;
        Guarded([this] { Awake(); });
        if (IsDestroying()) return;
        // Awake may have deactivated the object or changed m_Enabled, so both are read afresh.
        active = go->activeInHierarchy();
    }
    bool should = active && m_Enabled;
    if (should && !m_EnabledCalled) {
        m_EnabledCalled = true;
        BehaviourList::Add(this);
        // Disabling and enabling again before RunStarts queues a second entry; m_Started makes
        // that one a no-op.
        if (!m_Started) L().starts.emplace_back(this);
        Guarded([this] { OnEnable(); });
    } else if (!should && m_EnabledCalled) {
        m_EnabledCalled = false;
        BehaviourList::Remove(this);
        Guarded([this] { OnDisable(); });
    }
}

void Behaviour::OnComponentDestroy() {
    if (m_EnabledCalled) {
        m_EnabledCalled = false;
        BehaviourList::Remove(this);
        Guarded([this] { OnDisable(); });
    }
    Routines::StopAll(this);
    // A behaviour whose object was never active had no Awake, so it gets no OnDestroy either.
    if (m_Awoken) Guarded([this] { OnDestroy(); });
}

void BehaviourList::Add(Behaviour* b) {
    auto& l = L();
    b->m_ListIndex = static_cast<int>(l.items.size());
    l.items.push_back(b);
}

void BehaviourList::Remove(Behaviour* b) {
    auto& l = L();
    if (b->m_ListIndex < 0 || b->m_ListIndex >= static_cast<int>(l.items.size())) return;
    // Nulling the slot keeps the other indices valid: with A, B, C, removing B during a walk
    // leaves A, null, C, and C moves from index 2 to 1 only in Compact.
    l.items[b->m_ListIndex] = nullptr;
    b->m_ListIndex = -1;
    l.holes = true;
    Compact();
}

void BehaviourList::RunStarts() {
    auto& l = L();
    while (!l.starts.empty()) {
        std::vector<ObjRef<Behaviour>> batch;
        // Start may enable further behaviours, which append to starts; swapping keeps this loop's
        // vector stable, and the outer loop runs the newcomers in the same call.
        batch.swap(l.starts);
        for (auto& ref : batch) {
            Behaviour* b = ref.Get();
            if (!b || b->m_Started || !b->m_EnabledCalled) continue;
            b->m_Started = true;
            Guarded([b] { b->Start(); });
        }
    }
}

void BehaviourList::ForEachStarted(void (*call)(Behaviour*)) {
    auto& l = L();
    ++l.walking;
    // Indexing with a fresh size each round survives reallocation when a callback adds a
    // behaviour, and reaches the added one in this walk if it has started.
    for (std::size_t i = 0; i < l.items.size(); ++i) {
        Behaviour* b = l.items[i];
        if (b && b->m_Started) Guarded([&] { call(b); });
    }
    --l.walking;
    Compact();
}

void BehaviourList::ForEachFocus(bool value) {
    auto& l = L();
    ++l.walking;
    for (std::size_t i = 0; i < l.items.size(); ++i)
        if (Behaviour* b = l.items[i]) Guarded([&] { b->OnApplicationFocus(value); });
    --l.walking;
    Compact();
}

void BehaviourList::ForEachPause(bool value) {
    auto& l = L();
    ++l.walking;
    for (std::size_t i = 0; i < l.items.size(); ++i)
        if (Behaviour* b = l.items[i]) Guarded([&] { b->OnApplicationPause(value); });
    --l.walking;
    Compact();
}

void BehaviourList::ForEachQuit() {
    auto& l = L();
    ++l.walking;
    for (std::size_t i = 0; i < l.items.size(); ++i)
        if (Behaviour* b = l.items[i]) Guarded([&] { b->OnApplicationQuit(); });
    --l.walking;
    Compact();
}

std::size_t BehaviourList::Count() {
    auto& l = L();
    return static_cast<std::size_t>(std::count_if(l.items.begin(), l.items.end(), [](Behaviour* b) { return b; }));
}

void BehaviourList::Clear() {
    auto& l = L();
    // Resetting the index makes a later Remove return early instead of nulling a slot that now
    // belongs to another behaviour.
    for (Behaviour* b : l.items)
        if (b) b->m_ListIndex = -1;
    l.items.clear();
    l.starts.clear();
    l.holes = false;
}

}  // namespace engine
