/*
 * Resizes a component's own rectangle during the layout pass, one axis at a time. In all three
 * classes SetDirty or OnDisable marks the rectangle for rebuild, and the set calls then reach
 * HandleAxis, which picks a size and applies it with SetSizeWithCurrentAnchors. Two of them also
 * record the driven size in a tracker that the horizontal step empties, so the horizontal step has
 * to come before the vertical one.
 */
#include "widgets/layout/SizeControllers.h"

#include <algorithm>

#include "engine/assets/Serialized.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

using engine::ui::DrivenTransformProperties;
using engine::ui::LayoutRebuilder;
using engine::ui::LayoutUtility;
using engine::ui::RectTransform;

namespace {
DrivenTransformProperties SizeAlong(int axis) {
    return axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY;
}
}  // namespace

// ---- ContentSizeConstraint

void ContentSizeConstraint::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeConstraint::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

RectTransform* ContentSizeConstraint::parentRect() {
    // Walks up past ancestors that are not RectTransforms and keeps the first match, so later
    // calls skip the walk while the reference is set.
    if (!m_ParentRect) {
        engine::Transform* p = transform() ? transform()->parent() : nullptr;
        for (; p && !m_ParentRect; p = p->parent()) m_ParentRect = dynamic_cast<RectTransform*>(p);
    }
    return m_ParentRect.Get();
}

void ContentSizeConstraint::HandleAxis(int axis) {
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (fit == FitMode::Unconstrained) return;
    if (!m_Rect) m_Rect = rectTransform();
    RectTransform* rt = m_Rect.Get();
    if (!rt) return;
    float lo = axis == 0 ? m_HorizontalMin : m_VerticalMin;
    float hi = axis == 0 ? m_HorizontalMax : m_VerticalMax;
    if (fit == FitMode::RelativeSize) {
        RectTransform* parent = parentRect();
        // Under RelativeSize the limits are fractions of the parent's size: a parent width of 400
        // with limits 0.25 and 0.5 allows 100 to 200, so a preferred width of 260 becomes 200.
        // Without a parent rectangle both limits turn into 0, and so does the size.
        const float P = parent ? (axis == 0 ? parent->rect().width() : parent->rect().height()) : 0.0f;
        lo *= P;
        hi *= P;
    }
    const float p = LayoutUtility::GetPreferredSize(rt, axis);
    const float size = p < lo ? lo : std::min(p, hi);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeConstraint::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "m_HorizontalFit", m_HorizontalFit);
    Read(data, "m_VerticalFit", m_VerticalFit);
    Read(data, "m_HorizontalMin", m_HorizontalMin);
    Read(data, "m_HorizontalMax", m_HorizontalMax);
    Read(data, "m_VerticalMin", m_VerticalMin);
    Read(data, "m_VerticalMax", m_VerticalMax);
}

// ---- UIContentSizeFitter

void UIContentSizeFitter::set_horizontalFit(FitMode v) {
    if (m_HorizontalFit == v) return;
    m_HorizontalFit = v;
    SetDirty();
}

void UIContentSizeFitter::set_verticalFit(FitMode v) {
    if (m_VerticalFit == v) return;
    m_VerticalFit = v;
    SetDirty();
}

void UIContentSizeFitter::OnDisable() {
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void UIContentSizeFitter::SetDirty() {
    if (!IsActive()) return;
    if (m_isReLayout) {
        if (!m_GroupLooked) {
            // Remembered even if no group was found, so the parent is searched only once per
            // component.
            m_GroupLooked = true;
            engine::Transform* parent = transform()->parent();
            if (parent) layoutGroup = parent->gameObject()->GetComponent<engine::ui::HorizontalOrVerticalLayoutGroup>();
        }
        // Inside a layout pass the group is being laid out already; and once a frame is
        // enough, or a fitter the group resizes would restart the group every frame.
        const std::int64_t frame = engine::Time::frameCount();
        if (layoutGroup && !engine::ui::CanvasUpdateRegistry::IsRebuildingLayout() && m_ReLayoutFrame != frame) {
            // Stored before the toggle: if restarting the group resizes this rectangle and
            // SetDirty is entered again, the frame already matches and the group is not restarted
            // from within its own restart.
            m_ReLayoutFrame = frame;
            engine::ui::HorizontalOrVerticalLayoutGroup* group = layoutGroup.Get();
            group->set_enabled(false);
            group->set_enabled(true);
        }
    }
    // The fitter's own rectangle is marked whether or not the group was restarted.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void UIContentSizeFitter::SetLayoutHorizontal() {
    // Empties the tracker for both axes. The vertical call only adds, so running it before this
    // one would lose its entry.
    m_Tracker.Clear();
    HandleAxis(0);
}

void UIContentSizeFitter::HandleAxis(int axis) {
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    // An unconstrained axis is neither resized nor tracked, which leaves its size to others.
    if (fit == FitMode::Unconstrained) return;
    RectTransform* rt = rectTransform();
    m_Tracker.Add(this, rt, SizeAlong(axis));
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void UIContentSizeFitter::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "m_HorizontalFit", m_HorizontalFit);
    Read(data, "m_VerticalFit", m_VerticalFit);
    Read(data, "m_isReLayout", m_isReLayout);
}

// ---- RectSizeLimiter

void RectSizeLimiter::set_maxSize(const engine::Vector2& v) {
    const float dx = v.x - m_maxSize.x, dy = v.y - m_maxSize.y;
    // A maximum within 0.00001 of the current one is treated as the same: it is not stored and no
    // pass is requested.
    if (dx * dx + dy * dy < 1e-10f) return;
    m_maxSize = v;
    SetDirty();
}

void RectSizeLimiter::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void RectSizeLimiter::OnDisable() {
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void RectSizeLimiter::HandleAxis(int axis) {
    if (axis == 0) m_Tracker.Clear();
    RectTransform* rt = rectTransform();
    const float limit = axis == 0 ? m_maxSize.x : m_maxSize.y;
    const float size = axis == 0 ? rt->rect().width() : rt->rect().height();
    // A limit of zero or less switches the axis off, and a rectangle within its limit is left
    // alone, so this only shrinks. A maxSize of (300, 0) turns 450 x 200 into 300 x 200.
    if (limit <= 0 || size <= limit) return;
    m_Tracker.Add(this, rt, SizeAlong(axis));
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), limit);
}

void RectSizeLimiter::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_maxSize", m_maxSize);
}
