/*
 * Hands one of two shared gradients to a gradient effect when the toggle changes, and does nothing
 * if the object has no such effect.
 */
#include "widgets/toggles/GradientColorToggle.h"

#include "engine/content/ComponentTypes.h"

GradientColorToggle::GradientColor* GradientColorToggle::gradientColor() {
    if (!m_GradientColor && gameObject()) m_GradientColor = gameObject()->GetComponent<GradientColor>();
    return m_GradientColor.Get();
}

void GradientColorToggle::OnValueChanged(bool isOn) {
    if (GradientColor* effect = gradientColor()) effect->set_color(isOn ? m_OnColor : m_OffColor);
}

void GradientColorToggle::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    resolver.Read(data, "m_GradientColor", m_GradientColor);
    engine::Gradient g;
    // Each gradient read gets a new object; otherwise the current pointer stays.
    if (Read(data, "m_OnColor", g)) m_OnColor = std::make_shared<engine::Gradient>(g);
    // Reset so that nothing read for the on gradient carries over into the off one.
    g = engine::Gradient();
    if (Read(data, "m_OffColor", g)) m_OffColor = std::make_shared<engine::Gradient>(g);
}
