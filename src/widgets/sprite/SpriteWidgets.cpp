/*
 * Applies component state to sprite renderers, effects and animators. The slider funnels its
 * setters and OnEnable into UpdateValue, which sizes and moves the fill together. The press effect
 * polls input in Update and keeps one pending hide time. The text-driven sizer listens to a static
 * text event between OnEnable and OnDisable and lays out text, icon and background when its own
 * text reports. Deserialize methods only fill fields; the result shows when a callback or setter
 * applies them.
 */
#include "widgets/sprite/SpriteWidgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "lua/LuaSystem.h"

using engine::serialized::Read;

namespace {
// Relative comparison with a tiny absolute floor, so that two zeros still count as equal. For 100
// and 100.00005 the tolerance is about 0.0001 and the difference about 0.00005, so they match; a
// NaN on either side never does.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8);
}
}  // namespace

namespace UIExtension {

void SpriteSlider::set_Fill(engine::render::SpriteRenderer* v) {
    if (m_Fill.Get() == v) return;
    m_Fill = v;
    UpdateValue();
}

void SpriteSlider::set_Size(float v) {
    if (Approximately(m_Size, v)) return;
    m_Size = v;
    UpdateValue();
}

void SpriteSlider::SetValue(float value, bool force) {
    // Force skips the equality check, which lets a caller redraw with the same value after
    // changing m_Vertical or m_Offset.
    if (!force && Approximately(m_Value, value)) return;
    m_Value = value;
    UpdateValue();
}

void SpriteSlider::UpdateValue() {
    engine::render::SpriteRenderer* fill = m_Fill.Get();
    if (!fill) return;
    const float L = m_Size * m_Value;
    const engine::Vector2 size = fill->size();
    // Moves the centre back by half the missing length, so a sprite with a centred pivot keeps its
    // start edge. With size 10 and value 0.25, L is 2.5 and shift is -3.75: the fill spans -5 to
    // -2.5 around the offset. The value is not clamped, so 1.2 would run past the far end.
    const float shift = (L - m_Size) / 2;
    if (m_Vertical) {
        fill->set_size({size.x, L});
        fill->transform()->set_localPosition({m_Offset.x, m_Offset.y + shift, 0});
    } else {
        fill->set_size({L, size.y});
        fill->transform()->set_localPosition({m_Offset.x + shift, m_Offset.y, 0});
    }
}

void SpriteSlider::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    resolver.Read(data, "m_Fill", m_Fill);
    Read(data, "m_Vertical", m_Vertical);
    Read(data, "m_Size", m_Size);
    Read(data, "m_Value", m_Value);
    Read(data, "m_Offset", m_Offset);
}

engine::render::SpriteRenderer* SpriteRendererSizeModify::SpriteRenderer() {
    if (!m_SpriteRenderer && gameObject()) m_SpriteRenderer = gameObject()->GetComponent<engine::render::SpriteRenderer>();
    return m_SpriteRenderer.Get();
}

// Sizes the renderer passed in, not the one held in m_SpriteRenderer; a null renderer is ignored.
void SpriteRendererSizeModify::OnSizeModify(engine::render::SpriteRenderer* renderer) {
    if (renderer) renderer->set_size(m_Size);
}

void SpriteRendererSizeModify::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Read(data, "m_Size", m_Size);
    resolver.Read(data, "m_SpriteRenderer", m_SpriteRenderer);
}

void PointerDownEffect::Update() {
    engine::ui::RectTransform* effect = m_EffectRt.Get();
    if (!effect) return;
    const float now = engine::Time::time();
    // The hide check runs before the press check, so a press in the frame where the time runs out
    // still ends with the effect visible.
    if (m_HideTime > 0 && now > m_HideTime) {
        effect->gameObject()->SetActive(false);
        m_HideTime = -1;
    }
    // With several touches down, a new press neither moves the effect nor extends its time.
    if (engine::Input::touchCount() > 1 || !engine::Input::GetMouseButtonDown(0)) return;
    auto* parent = dynamic_cast<engine::ui::RectTransform*>(effect->parent());
    // Stays at the origin when the effect has no RectTransform parent to convert the pointer
    // position into.
    engine::Vector2 local{0, 0};
    if (parent)
        engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, engine::Input::mousePosition(), nullptr, local);
    effect->set_localPosition({local.x, local.y, 0});
    // Off and on again so that its animations start over.
    effect->gameObject()->SetActive(false);
    effect->gameObject()->SetActive(true);
    // A press during the effect replaces the earlier hide time. Pressed at 3.0 with a duration of
    // 1, it is hidden in the first Update after 4.0.
    m_HideTime = now + EffectDuration;
}

void PointerDownEffect::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    resolver.Read(data, "m_EffectRt", m_EffectRt);
    Read(data, "EffectDuration", EffectDuration);
}

}  // namespace UIExtension

// ---- SpriteRendererAutoWidthByText

void SpriteRendererAutoWidthByText::OnEnable() {
    // The text has to be set before enabling, since this is the only place that subscribes.
    if (!text) return;
    engine::text::TextMesh::textChanged().Add(
        engine::Delegate<void(engine::text::TextMesh*)>::Bind(this, &SpriteRendererAutoWidthByText::textLayoutCallBack));
    m_Subscribed = true;
}

void SpriteRendererAutoWidthByText::OnDisable() {
    // Tests the flag rather than the text, because the text may be gone by now while the
    // subscription still has to be removed.
    if (!m_Subscribed) return;
    engine::text::TextMesh::textChanged().Remove(
        engine::Delegate<void(engine::text::TextMesh*)>::Bind(this, &SpriteRendererAutoWidthByText::textLayoutCallBack));
    m_Subscribed = false;
}

void SpriteRendererAutoWidthByText::setLocalOffsetX(engine::Transform* placement, float x) {
    if (!placement) return;
    engine::Vector3 p = placement->localPosition();
    p.x = x;
    placement->set_localPosition(p);
}

void SpriteRendererAutoWidthByText::textLayoutCallBack(engine::text::TextMesh* changed) {
    // The event is shared by all texts, so others are filtered out here. An empty text leaves the
    // last layout in place.
    if (!changed || changed != text.Get() || changed->text().empty()) return;
    float w = changed->preferredWidth();
    const float h = changed->preferredHeight();
    // A limit of zero or less means no limit; only the width is capped, not the height.
    if (maxTextWidth > 0) w = std::min(w, maxTextWidth);
    float W = w + 2 * paddingWidth;
    if (iconRenderer) {
        // Centres icon, gap and text as one row. With w 100, icon 20, interval 4 and padding 10,
        // the text goes to 12, the icon to -52 and W becomes 144, so the row spans -62 to 62 with
        // 10 free on each side.
        setLocalOffsetX(changed->transform(), (iconWidth + iconInterval) / 2);
        setLocalOffsetX(iconRenderer->transform(), -(w + iconInterval) / 2);
        W += iconWidth + iconInterval;
    } else {
        // Puts the text back in the middle, undoing the shift from a time when there was an icon.
        setLocalOffsetX(changed->transform(), 0);
    }
    if (spriteRenderer) spriteRenderer->set_size({W, h + 2 * paddingHidth});
}

void SpriteRendererAutoWidthByText::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    resolver.Read(data, "text", text);
    resolver.Read(data, "spriteRenderer", spriteRenderer);
    Read(data, "paddingWidth", paddingWidth);
    Read(data, "paddingHidth", paddingHidth);
    Read(data, "maxTextWidth", maxTextWidth);
    resolver.Read(data, "iconRenderer", iconRenderer);
    Read(data, "iconWidth", iconWidth);
    Read(data, "iconInterval", iconInterval);
}

// ---- AnimEventFunc

void AnimEventFunc::OnAnimComplete() { CV::Lua::LuaManager::DispatchMessage("ON_ANIM_CLIP_PLAY_COMPLETED"); }

// ---- AnimatorKeepStateOnDisable

namespace Corvane {

engine::anim::Animator* AnimatorKeepStateOnDisable::Animator() {
    if (!m_Animator && gameObject()) m_Animator = gameObject()->GetComponent<engine::anim::Animator>();
    return m_Animator.Get();
}

void AnimatorKeepStateOnDisable::Awake() {
    if (engine::anim::Animator* a = Animator()) a->set_keepAnimatorStateOnDisable(true);
}

}  // namespace Corvane
