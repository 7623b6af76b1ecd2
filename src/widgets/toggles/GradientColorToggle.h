#pragma once
// Switches the gradient of the gradient effect on its own object between an on and an off
// gradient. The effect is found on first use and again whenever it is gone.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Gradient.h"
#include "widgets/effects/GradientColor.h"

namespace engine::content {
class TemplateResolver;
}

class GradientColorToggle : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("GradientColorToggle")
    using GradientColor = Corvane::UI::Extensions::GradientColor;

    std::shared_ptr<engine::Gradient> m_OnColor = std::make_shared<engine::Gradient>();
    std::shared_ptr<engine::Gradient> m_OffColor = std::make_shared<engine::Gradient>();

    GradientColor* gradientColor();
    // The held gradient object is assigned as it is, so switching to the one already shown
    // rebuilds nothing.
    void OnValueChanged(bool isOn);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    engine::ObjRef<GradientColor> m_GradientColor;
};
