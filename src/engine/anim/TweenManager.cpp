/*
 * Steps the current player's tweens in its PostUpdate phase: Add queues them, Update advances each
 * by scaled or unscaled time and then drops those killed or taken over by a sequence.
 */
#include "engine/anim/TweenManager.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/PlayerLocal.h"
#include "engine/core/Time.h"

namespace engine::anim {

TweenManager& TweenManager::Current() {
    return PlayerLocal<TweenManager>(PlayerPhase::PostUpdate, "Tweens.Update", [](TweenManager& m) {
        m.Update(Time::deltaTime(), Time::unscaledDeltaTime());
    });
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (tween) m_Tweens.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (m_Updating) return;
    m_Updating = true;
    // Callbacks may Add while the loop runs, so it walks by index up to the old size; removal
    // waits until the loop is over.
    const std::size_t count = m_Tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = m_Tweens[i].get();
        const double dt = t->m_Unscaled ? unscaledDeltaTime : deltaTime;
        if (!t->FastStep(dt)) t->Step(dt);
    }
    m_Updating = false;
    std::erase_if(m_Tweens, [](const std::shared_ptr<Tween>& t) { return t->m_Killed || t->m_Parent; });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_Tweens.begin(), m_Tweens.end(), [](const auto& t) { return !t->m_Killed && !t->m_Parent; }));
}

void TweenManager::Clear() {
    if (m_Updating) {
        // Only marked here, since erasing could free the very tween whose callback is running.
        for (auto& t : m_Tweens) t->m_Killed = true;
        return;
    }
    m_Tweens.clear();
}

}  // namespace engine::anim
