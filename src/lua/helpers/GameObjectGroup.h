#pragma once
// Switches one object of a list on and the others off.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace CV::UISystem {

class GameObjectGroup : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "CV.UISystem.GameObjectGroup";
    const char* GetTypeName() const override { return kTypeName; }

    std::vector<engine::ObjRef<engine::GameObject>> m_gameObjects;

    // The object at `index` is activated, every other one deactivated (an index outside the
    // list deactivates all). Destroyed entries are skipped.
    void SetObjectActive(int index);
    void HideAll();

    // "m_gameObjects": [{"$ref": ID}, ...].
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const GameObjectGroup& source, const engine::content::CloneMap& map);
};

}  // namespace CV::UISystem
