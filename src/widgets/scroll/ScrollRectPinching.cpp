/*
 * Turns pinch and wheel input into a scale and an anchored position for the content, worked out so
 * that the point under the fingers or pointer keeps its place. OnBeginPinch records the starting
 * state, OnPinch computes every step from that record, and SetContentAnchoredPositionAndScale
 * writes the result. Each frame ZoomStep measures the zoom speed during a pinch, and afterwards
 * lets the zoom glide on or return, before the base class does its own scrolling.
 */
#include "widgets/scroll/ScrollRectPinching.h"

#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "widgets/scroll/ScrollRead.h"

namespace CV {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransformUtility;

namespace {
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Limits each axis on its own, so limits that differ between axes can turn an even scale into an
// uneven one.
Vector3 ScrollRectPinching::ClampScale(Vector3 s) const {
    return {Mathf::Clamp(s.x, m_MinScale.x, m_MaxScale.x), Mathf::Clamp(s.y, m_MinScale.y, m_MaxScale.y),
            Mathf::Clamp(s.z, m_MinScale.z, m_MaxScale.z)};
}

// The cursor is measured in the viewport's space and not the content's, so moving or scaling the
// content during the pinch does not shift the reading.
bool ScrollRectPinching::MidpointInView(const PinchEventData& e, Vector2& cursor) const {
    if (!e.pinchStart || !e.pinchEnd) return false;
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position(), e.pinchStart->pressEventCamera(), cursor);
}

void ScrollRectPinching::SetContentAnchoredPositionAndScale(Vector2 position, Vector3 scale) {
    engine::ui::RectTransform* c = content();
    // A content whose scale is 0 at the start of a pinch gives an infinite or NaN offset; such a
    // step is dropped whole and never reaches the transform.
    if (!c || !Finite(position) || !Finite(scale)) return;
    const Vector2 current = c->anchoredPosition();
    // An axis that does not scroll keeps its position, though the scale still changes on it.
    if (!m_Horizontal) position.x = current.x;
    if (!m_Vertical) position.y = current.y;
    // Differences below about 0.00001 are not written, which spares the transform change and the
    // bounds update.
    if ((position - current).sqrMagnitude() < 1e-10f && (scale - c->localScale()).sqrMagnitude() < 1e-10f) return;
    c->set_anchoredPosition(position);
    c->set_localScale(scale);
    UpdateBounds();
}

void ScrollRectPinching::OnBeginPinch(PinchEventData& e) {
    if (!IsActive()) return;
    Vector2 cursor;
    if (!MidpointInView(e, cursor)) return;
    // Fingers that start on one spot give no length to scale by.
    const float length = Vector2::Distance(e.pinchStart->position, e.pinchEnd->position);
    // Written as a negation so that a NaN length is refused too. It also keeps m_PinchLength, the
    // divisor in OnPinch, at 1 or more.
    if (!(length >= 1)) return;
    engine::ui::RectTransform* c = content();
    m_ContentPinchStartPosition = c->anchoredPosition();
    m_PinchStartScale = c->localScale();
    m_PinchStartLocalCursor = cursor;
    // The pinched point in unscaled content units: cursor 150, position 50 and scale 2 give (150 -
    // 50) / 2 = 50.
    m_PinchStartContentOffset = Vector2((cursor.x - m_ContentPinchStartPosition.x) / m_PinchStartScale.x,
                                        (cursor.y - m_ContentPinchStartPosition.y) / m_PinchStartScale.y);
    m_PinchLength = length;
    m_Pinching = true;
}

void ScrollRectPinching::OnPinch(PinchEventData& e) {
    if (!m_Pinching || !IsActive()) return;
    Vector2 cursor;
    if (!MidpointInView(e, cursor)) return;
    // Steps build on the recorded start and not on the previous step, so rounding does not add up.
    // With start scale 1, position 0 and offset 100, fingers going from 200 to 400 apart give r =
    // 2 and scale 2; the position becomes 0 - 100 * 1 = -100, and the point at 100 is drawn at
    // -100 + 100 * 2 = 100, where it was.
    const float r = Vector2::Distance(e.pinchStart->position, e.pinchEnd->position) / m_PinchLength;
    const Vector3 scale = ClampScale(m_PinchStartScale * r);
    const Vector2 grown(scale.x - m_PinchStartScale.x, scale.y - m_PinchStartScale.y);
    const Vector2 position = m_ContentPinchStartPosition + (cursor - m_PinchStartLocalCursor) -
                             Vector2(m_PinchStartContentOffset.x * grown.x, m_PinchStartContentOffset.y * grown.y);
    SetContentAnchoredPositionAndScale(position, scale);
}

void ScrollRectPinching::OnScroll(engine::ui::PointerEventData& e) {
    if (!IsActive()) return;
    engine::ui::RectTransform* c = content();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(c, e.position, e.enterEventCamera(), local)) return;
    const Vector3 old = c->localScale();
    const float step = e.scrollDelta.y * m_ScrollSensitivity;
    const Vector3 scale = ClampScale(old + Vector3(step, step, step));
    // Moves the content back by as much as the pointed spot grew away: a local x of 100 and a
    // scale going from 1 to 1.1 shift it by -10.
    const Vector2 position = c->anchoredPosition() - local * (scale.x - old.x);
    SetContentAnchoredPositionAndScale(position, scale);
}

float ScrollRectPinching::CalculateScale(float delta) const {
    engine::ui::RectTransform* c = content();
    engine::ui::RectTransform* view = viewRect();
    if (m_MovementType == MovementType::Unrestricted || !c || !view) return 0;
    const float s = c->localScale().x + delta;
    const float cw = c->rect().width(), ch = c->rect().height();
    // The negated tests also catch NaN, and they keep the divisions below away from 0.
    if (!(s > 0) || !(cw > 0) || !(ch > 0)) return 0;
    const float vx = view->localScale().x, vy = view->localScale().y;
    const float vw = view->rect().width(), vh = view->rect().height();
    // An exact fit counts as short and gives the factor 1, which leaves a scale multiplied by it
    // unchanged.
    const bool widthShort = s * cw <= vx * vw;
    const float fw = widthShort ? vx * vw / (s * cw) : 0.0f;
    if (s * ch > vy * vh) return widthShort ? fw : 0.0f;
    const float fh = vy * vh / (s * ch);
    // The larger factor wins, since the smaller would leave the other axis uncovered. A 400 by 300
    // content in a 500 by 600 view, all at scale 1, has the factors 1.25 and 2, and 2 is returned.
    return widthShort && fw > fh ? fw : fh;
}

// Needs a content and a dt above 0, which LateUpdate checks, because the speed is a division by
// dt.
void ScrollRectPinching::ZoomStep(float dt) {
    engine::ui::RectTransform* c = content();
    const float f = CalculateScale(0);
    const float scaleX = c->localScale().x;
    if (m_Pinching && m_Inertia)
        m_PinchVelocity = Mathf::Lerp(m_PinchVelocity, (scaleX - m_PrevScale) / dt, Mathf::Min(dt * 10, 1.0f));
    if (!m_Pinching && (f != 0 || m_PinchVelocity != 0)) {
        float a = scaleX;
        if (f != 0 && m_MovementType == MovementType::Elastic) {
            // The target f * a is the scale that just covers the view: scale 0.5 with factor 2
            // heads for 1. SmoothDamp also updates m_PinchVelocity.
            a = Mathf::SmoothDamp(a, f * a, m_PinchVelocity, m_Elasticity, Mathf::Infinity, dt);
            if (Mathf::Abs(m_PinchVelocity) < 1) m_PinchVelocity = 0;
        } else if (m_Inertia) {
            // Raising the rate to the power dt makes the slowdown per second independent of the
            // frame rate. Under 1 scale unit per second the glide ends at once.
            m_PinchVelocity *= Mathf::Pow(m_DecelerationRate, dt);
            if (Mathf::Abs(m_PinchVelocity) < 1) m_PinchVelocity = 0;
            a += dt * m_PinchVelocity;
        } else {
            m_PinchVelocity = 0;
        }
        // A clamped view is corrected within the same frame: if a is 0.8 and the view needs 1, g
        // is 1.25 and a becomes 1.
        if (m_MovementType == MovementType::Clamped) {
            const float g = CalculateScale(a - scaleX);
            if (g != 0) a *= g;
        }
        a = Mathf::Clamp(a, m_MinScale.x, m_MaxScale.x);
        // The x scale goes to all three axes with the position unchanged, so the glide zooms
        // around the content's pivot.
        SetContentAnchoredPositionAndScale(c->anchoredPosition(), Vector3(a, a, a));
    }
    if (c->localScale().x != m_PrevScale) m_PrevScale = c->localScale().x;
}

void ScrollRectPinching::LateUpdate() {
    // Unscaled time lets the zoom settle even while the game's time scale is 0. The zoom comes
    // before the base update, which then works with the new bounds.
    const float dt = engine::Time::unscaledDeltaTime();
    if (content() && dt > 0) ZoomStep(dt);
    ScrollRect::LateUpdate();
}

void ScrollRectPinching::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Widgets::ReadScrollRectFields(*this, data, resolver);
    engine::serialized::Read(data, "m_MinScale", m_MinScale);
    engine::serialized::Read(data, "m_MaxScale", m_MaxScale);
}

}  // namespace CV
