/*
 * Keeps the shared registry of configs and lets the manager call UpdateSetting on them each frame.
 * The walk follows registration order, so of two configs that write the same global the later one
 * wins.
 */
#include "environment/lighting/SceneConfig.h"

#include <algorithm>

namespace VorelRP {

SceneConfigList& SceneConfigList::instance() {
    static SceneConfigList s_Instance;
    return s_Instance;
}

bool SceneConfigList::Contains(const SceneConfigBase* config) const {
    return std::any_of(m_ConfigList.begin(), m_ConfigList.end(), [&](const auto& c) { return c.Get() == config; });
}

void SceneConfigList::Add(SceneConfigBase* config) {
    if (!config || Contains(config)) return;
    m_ConfigList.emplace_back(config);
}

void SceneConfigList::Remove(SceneConfigBase* config) {
    auto it = std::find_if(m_ConfigList.begin(), m_ConfigList.end(), [&](const auto& c) { return c.Get() == config; });
    if (it != m_ConfigList.end()) m_ConfigList.erase(it);
}

void SceneConfigManager::OnEnable() {
    s_Instance = this;
    // Points into the static list, so later additions and removals are seen.
    m_ConfigList = &SceneConfigList::instance().Get();
}

void SceneConfigManager::Update() {
    if (!m_ConfigList) return;
    // A config may register or leave while the walk runs: the count is read again each step.
    for (std::size_t i = 0; i < m_ConfigList->size(); ++i)
        if (SceneConfigBase* config = (*m_ConfigList)[i].Get()) config->UpdateSetting();
}

void SceneConfigManager::OnDestroy() {
    // A manager enabled later has taken over s_Instance, and destroying this one leaves that in
    // place.
    if (s_Instance.Get() == this || !s_Instance) s_Instance = engine::ObjRef<SceneConfigManager>();
}

}  // namespace VorelRP
