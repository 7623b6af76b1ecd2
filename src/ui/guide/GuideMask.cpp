/*
 * Positions, sizes and scales the mask's own transform. While following is on, the per-frame
 * update copies the arrow's position whenever it has moved and hides the mask once the arrow is
 * hidden. The shrink runs as a coroutine that changes only the scale, so it can run alongside the
 * following.
 */
#include "ui/guide/GuideMask.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace CV {

using engine::Vector3;

void GuideMask::SetCenter(const engine::Vector2& p) { transform()->set_localPosition(Vector3(p.x, p.y, 0)); }

void GuideMask::SetPos(const Vector3& p) { transform()->set_position(p); }

void GuideMask::SetRect(float width, float height) {
    if (auto* rect = rectTransform()) rect->set_sizeDelta({width, height});
}

void GuideMask::FollowArrow() {
    engine::ui::RectTransform* arrow = m_arrow.Get();
    if (!arrow) return;
    // The local position is copied unchanged, so the two line up only if the parents of arrow and
    // mask share one local space.
    m_lastFollowPos = arrow->localPosition();
    SetCenter({m_lastFollowPos.x, m_lastFollowPos.y});
}

void GuideMask::Update() {
    engine::ui::CanvasGroup* mask = m_maskCanvas.Get();
    // A mask with zero alpha does no work, and nothing in the update raises the alpha again.
    if (!isNeedFollow || !mask || mask->alpha() == 0) return;
    engine::ui::CanvasGroup* arrowCanvas = m_arrowCanvas.Get();
    if (!arrowCanvas) return;
    if (arrowCanvas->alpha() != 0) {
        engine::ui::RectTransform* arrow = m_arrow.Get();
        // The comparison is with the last copied position, not the last frame's, so slow drift
        // adds up until it triggers a copy.
        if (arrow && (arrow->localPosition() - m_lastFollowPos).sqrMagnitude() >= engine::kVectorEqualitySqrEpsilon) FollowArrow();
    } else {
        mask->set_alpha(0);  // the overlay goes with its arrow
    }
}

void GuideMask::Tween() {
    if (m_Tween.IsRunning()) engine::Routines::Stop(m_Tween);
    m_Tween = {};
    if (gameObject()->activeInHierarchy()) m_Tween = StartCoroutine(Shrink());
}

engine::Routine GuideMask::Shrink() {
    m_elapsedTime = 0;
    while (m_elapsedTime < m_tweenTime) {
        m_elapsedTime += engine::Time::deltaTime();
        // With radii 1.5 and 0.5 and a time of 0.5, an elapsed 0.25 gives 1.5 - 0.25 * 1 / 0.5 =
        // 1.0.
        const float r = m_maxRadius - m_elapsedTime * (m_maxRadius - m_minRadius) / m_tweenTime;
        transform()->set_localScale(Vector3::one * r);
        co_await engine::NextFrame{};
    }
    // Sets the exact end scale, whatever the last frame's length. A tween time of zero or less
    // skips the loop and lands here directly.
    transform()->set_localScale(Vector3::one * m_minRadius);
    m_Tween = {};
}

void GuideMask::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    resolver.Read(data, "m_arrow", m_arrow);
    resolver.Read(data, "m_arrowCanvas", m_arrowCanvas);
    resolver.Read(data, "m_maskCanvas", m_maskCanvas);
    Read(data, "m_maxRadius", m_maxRadius);
    Read(data, "m_minRadius", m_minRadius);
    Read(data, "m_tweenTime", m_tweenTime);
    Read(data, "m_coverAlpha", m_coverAlpha);
    Read(data, "isNeedFollow", isNeedFollow);
}

// References go through the clone map, so they can point at the cloned counterparts; the running
// shrink and the last followed position are not copied.
void GuideMask::CopyFrom(const GuideMask& s, const engine::content::CloneMap& map) {
    m_arrow = map.Map(s.m_arrow);
    m_arrowCanvas = map.Map(s.m_arrowCanvas);
    m_maskCanvas = map.Map(s.m_maskCanvas);
    m_maxRadius = s.m_maxRadius;
    m_minRadius = s.m_minRadius;
    m_tweenTime = s.m_tweenTime;
    m_coverAlpha = s.m_coverAlpha;
    isNeedFollow = s.isNeedFollow;
}

}  // namespace CV
