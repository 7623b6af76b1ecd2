/*
 * Keeps at most one object of a list active and fills that list from template data or from a group
 * being cloned.
 */
#include "lua/helpers/GameObjectGroup.h"

namespace CV::UISystem {

void GameObjectGroup::SetObjectActive(int index) {
    for (std::size_t i = 0; i < m_gameObjects.size(); ++i) {
        if (auto* go = m_gameObjects[i].Get()) go->SetActive(static_cast<int>(i) == index);
    }
}

// No position equals -1, so the comparison fails for each live object and all go inactive.
void GameObjectGroup::HideAll() { SetObjectActive(-1); }

void GameObjectGroup::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    auto it = data.find("m_gameObjects");
    // Absent or non-array data returns before the clear, so the present list stays.
    if (it == data.end() || !it->is_array()) return;
    m_gameObjects.clear();
    for (const auto& entry : *it) m_gameObjects.push_back(resolver.Get<engine::GameObject>(entry));
}

void GameObjectGroup::CopyFrom(const GameObjectGroup& source, const engine::content::CloneMap& map) {
    m_gameObjects = engine::content::MapRefs(source.m_gameObjects, map);
}

}  // namespace CV::UISystem
