/*
 * Turns the screen's safe area, less a padding, into anchors given as fractions of the screen.
 * Setters and callbacks only mark the rectangle for rebuild; the work happens in
 * SetLayoutVertical. The canvas found on enabling or reparenting supplies the factor that converts
 * padding to pixels. Anchors are relative to the parent, so the result matches the safe area when
 * the parent spans the whole screen.
 */
#include "ui/adapt/SafeLayout.h"

#include <algorithm>

#include "engine/assets/Serialized.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace CV::UISystem {

using engine::Vector2;

void SafeLayout::set_Padding(const engine::ui::RectOffset& value) {
    m_Padding = value;
    SetDirty();
}

void SafeLayout::SetDirty() {
    if (!IsActive()) return;
    if (auto* rect = rectTransform()) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void SafeLayout::ResetCanvas() { m_Canvas = GetComponentInParent<engine::ui::Canvas>(); }

engine::Rect SafeLayout::GetSafeArea() const { return engine::Screen::safeArea(); }

void SafeLayout::OnEnable() {
    ResetCanvas();
    SetDirty();
}

void SafeLayout::OnDisable() {
    // Marks the rectangle directly, because SetDirty drops the request when the component does not
    // count as active.
    if (auto* rect = rectTransform()) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void SafeLayout::OnTransformParentChanged() {
    ResetCanvas();
    SetDirty();
}

void SafeLayout::SetLayoutVertical() {
    auto* rect = rectTransform();
    if (!rect) return;
    engine::ui::Canvas* canvas = m_Canvas.Get();
    if (!canvas) {
        engine::Debug::LogError("SafeLayout: no canvas above " + gameObject()->name() + ", the safe area cannot be applied.");
        return;
    }
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (!(width > 0) || !(height > 0)) return;
    // With zero offsets the edges lie exactly on the anchors. A leftover scale or rotation would
    // move them off the safe area again.
    rect->set_offsetMin({0, 0});
    rect->set_offsetMax({0, 0});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_localScale(engine::Vector3(1, 1, 1));
    rect->set_localRotation(engine::Quaternion::identity);

    const float f = canvas->scaleFactor();
    engine::Rect area = GetSafeArea();
    // Take a 1000 pixel wide screen, a safe area from 50 with width 900, a factor of 2 and 10
    // units of padding left and right: x is 70 and w is 860, so the anchors run from 0.07 to 0.93.
    const float x = area.x() + static_cast<float>(m_Padding.left) * f;
    const float y = area.y() + static_cast<float>(m_Padding.bottom) * f;
    const float w = area.width() - static_cast<float>(m_Padding.left + m_Padding.right) * f;
    const float h = area.height() - static_cast<float>(m_Padding.top + m_Padding.bottom) * f;
    // Anchors stay on the screen whatever the padding.
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    rect->set_anchorMin({clamp01(x / width), clamp01(y / height)});
    rect->set_anchorMax({clamp01((x + w) / width), clamp01((y + h) / height)});
}

void SafeLayout::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    auto it = data.find("m_Padding");
    // Without a padding object the current padding stays as it is.
    if (it == data.end() || !it->is_object()) return;
    Read(*it, "m_Left", m_Padding.left);
    Read(*it, "m_Right", m_Padding.right);
    Read(*it, "m_Top", m_Padding.top);
    Read(*it, "m_Bottom", m_Padding.bottom);
}

}  // namespace CV::UISystem
