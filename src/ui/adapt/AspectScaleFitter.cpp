/*
 * Scales the transform by how far the screen's ratio departs from the background's. It listens to
 * ScreenAdapter while enabled, and subscribing delivers the current ratio at once.
 */
#include "ui/adapt/AspectScaleFitter.h"

#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/core/Transform.h"
#include "ui/adapt/ScreenAdapter.h"

namespace CV::UISystem {

void AspectScaleFitter::OnEnable() {
    ScreenAdapter::AddOnScreenChanged(ScreenAdapter::Listener::Bind(this, &AspectScaleFitter::OnScreenChanged));
}

void AspectScaleFitter::OnDisable() {
    ScreenAdapter::RemoveOnScreenChanged(ScreenAdapter::Listener::Bind(this, &AspectScaleFitter::OnScreenChanged));
}

void AspectScaleFitter::OnScreenChanged(float ratio) {
    // No usable ratio or size: keep the scale there is.
    if (!(ratio > 0) || !(m_BgSize.x > 0) || !(m_BgSize.y > 0) || !std::isfinite(ratio)) return;
    const float a = m_BgSize.x / m_BgSize.y;
    // The larger ratio is divided by the smaller, so the scale is never below 1. For 750x1334
    // (about 0.562), a screen ratio of 0.75 gives 1.33 and one of 0.46 gives 1.22.
    const float s = ratio > a ? ratio / a : a / ratio;
    transform()->set_localScale(engine::Vector3(s, s, 1));
}

void AspectScaleFitter::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_BgSize", m_BgSize);
}

}  // namespace CV::UISystem
