/*
 * Polls the screen size and passes the ratio to a static list of listeners. Update notices a
 * changed size, Measure stores it, and set_ScreenRatio keeps the ratio and calls the listeners.
 * Subscribing creates the adapter when none lives, and the list does not belong to any one adapter
 * object.
 */
#include "ui/adapt/ScreenAdapter.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

namespace CV::UISystem {

void ScreenAdapter::AddOnScreenChanged(Listener listener) {
    if (!listener) return;
    // Comes before the listener is added: should a new adapter broadcast while it is being
    // created, this listener is not called twice.
    Init();
    s_OnScreenChanged.push_back(listener);
    // The ratio is still 0 if no usable size has been measured, so listeners have to cope with
    // that value.
    engine::Guarded([&] { listener(s_ScreenRatio); });
}

bool ScreenAdapter::RemoveOnScreenChanged(const Listener& listener) {
    auto it = std::find(s_OnScreenChanged.rbegin(), s_OnScreenChanged.rend(), listener);
    if (it == s_OnScreenChanged.rend()) return false;
    // base() of a reverse iterator points one past its element, hence the step before converting.
    // Of equal listeners, the one added last goes.
    s_OnScreenChanged.erase(std::next(it).base());
    return true;
}

void ScreenAdapter::set_ScreenRatio(float ratio) {
    s_ScreenRatio = ratio;
    // A listener may subscribe or unsubscribe others while it runs: walk a snapshot.
    std::vector<Listener> listeners = s_OnScreenChanged;
    for (const Listener& listener : listeners) engine::Guarded([&] { listener(ratio); });
}

void ScreenAdapter::ForceUpdate() {
    if (ScreenAdapter* adapter = s_Instance.Get(); adapter && !adapter->IsDestroying()) adapter->Measure();
}

void ScreenAdapter::Init() {
    if (ScreenAdapter* adapter = s_Instance.Get(); adapter && !adapter->IsDestroying()) return;
    engine::GameObject::Create("ScreenAdapter")->AddComponent<ScreenAdapter>();
}

void ScreenAdapter::Reset() {
    s_OnScreenChanged.clear();
    s_ScreenRatio = 0;
}

void ScreenAdapter::Awake() {
    ScreenAdapter* current = s_Instance.Get();
    if (current && current != this && !current->IsDestroying()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void ScreenAdapter::OnEnable() {
    // A surplus adapter rejected in Awake must not broadcast if it is still enabled before its
    // destruction.
    if (s_Instance.Get() != this || IsDestroying()) return;
    Measure();
}

void ScreenAdapter::Update() {
    if (engine::Screen::width() != m_Width || engine::Screen::height() != m_Height) Measure();
}

void ScreenAdapter::Measure() {
    // Stored even when no ratio can be formed, so that Update does not measure again until the
    // size changes.
    m_Width = engine::Screen::width();
    m_Height = engine::Screen::height();
    // A screen without height has no ratio: keep the last one rather than broadcast infinity.
    if (m_Height <= 0 || m_Width < 0) return;
    set_ScreenRatio(static_cast<float>(m_Width) / static_cast<float>(m_Height));
}

}  // namespace CV::UISystem
