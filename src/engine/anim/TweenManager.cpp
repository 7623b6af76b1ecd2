#include "engine/anim/TweenManager.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"

namespace engine::anim {

TweenManager& TweenManager::Current() {
    static std::weak_ptr<TweenManager> s_Manager;
    static Player* s_Player = nullptr;
    static TweenManager s_Detached;  // tweens made while no player runs; never advanced on its own
    Player* player = Player::Current();
    if (!player) return s_Detached;
    if (auto live = s_Manager.lock(); live && s_Player == player) return *live;
    // The step owns the manager, so the player's shutdown ends every tween with it.
    auto manager = std::make_shared<TweenManager>();
    player->AddStep(PlayerPhase::PostUpdate, "Tweens.Update",
                    [manager] { manager->Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    s_Manager = manager;
    s_Player = player;
    return *manager;
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (tween) m_Tweens.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (m_Updating) return;
    m_Updating = true;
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
        for (auto& t : m_Tweens) t->m_Killed = true;
        return;
    }
    m_Tweens.clear();
}

}  // namespace engine::anim
