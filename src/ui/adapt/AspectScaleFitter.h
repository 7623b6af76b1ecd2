#pragma once
// Scales a background of an authored size so that it always covers the screen.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

class AspectScaleFitter final : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.UISystem.AspectScaleFitter")

    engine::Vector2 bgSize() const { return m_BgSize; }
    void set_bgSize(const engine::Vector2& value) { m_BgSize = value; }

    void OnScreenChanged(float ratio);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vector2 m_BgSize{750.0f, 1334.0f};
};

}  // namespace CV::UISystem
